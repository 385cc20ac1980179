/*
 * Measures how often FastClassifier names a drawing correctly when its templates come from the
 * same participant. Run first loads every drawing into memory, grouped by participant and symbol,
 * then splits each group at random into templates and candidates, trial after trial, and writes
 * tab-separated counts. Unreadable drawings raise ToolError during loading, before any result line
 * is written. Both the folder and file lists are sorted, because one generator feeds all shuffles
 * and a changed order would change the splits.
 */
#include "AccuracyStudy.h"

#include "ToolError.h"

#include "platform/recognizer/FastClassifier.h"
#include "platform/recognizer/PointCloud.h"
#include "platform/recognizer/TemplateError.h"
#include "platform/recognizer/TemplateReader.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <random>
#include <vector>

namespace fs = std::filesystem;
using namespace engine::recognizer;

namespace {

struct Participant {
    std::string name;
    std::map<std::string, std::vector<PointCloud>> bySymbol;
};

std::vector<std::string> TemplateFiles(const fs::path& dir) {
    std::vector<std::string> files;
    std::error_code ec;
    // A failed increment turns the iterator into the end one, so only ec tells a listing cut short
    // from a complete one. The extension match is case-sensitive.
    for (fs::recursive_directory_iterator it(dir, ec), end; it != end && !ec; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".xml") files.push_back(it->path().string());
    if (ec) throw ToolError(dir.string() + ": cannot list the folder: " + ec.message());
    std::sort(files.begin(), files.end());
    return files;
}

std::string Percent(long correct, long total) {
    char buffer[32];
    // The total is 0 when no symbol has more drawings than the templates taken from it.
    std::snprintf(buffer, sizeof buffer, "%.2f %%",
                  total > 0 ? 100.0 * static_cast<double>(correct) / total : 0.0);
    return buffer;
}

} // namespace

std::string AccuracyStudy::SymbolOf(const std::string& normalisedName) {
    std::string s = normalisedName;
    // Digits come off once, then spaces: "arrow 2 1" becomes "arrow 2", not "arrow".
    while (!s.empty() && s.back() >= '0' && s.back() <= '9')
        s.pop_back();
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

void AccuracyStudy::Run(std::ostream& out, int trials, unsigned seed) const {
    std::error_code ec;
    if (!fs::is_directory(dir_, ec)) throw ToolError(dir_ + ": not a folder");
    std::vector<fs::path> folders;
    for (const fs::directory_entry& e : fs::directory_iterator(dir_, ec))
        if (e.is_directory()) folders.push_back(e.path());
    std::sort(folders.begin(), folders.end());
    // Files lying directly in the folder count only here; once there is a sub-folder, they are not
    // read.
    if (folders.empty()) folders.push_back(dir_);

    std::vector<Participant> participants;
    for (const fs::path& folder : folders) {
        Participant p;
        p.name = folder.filename().string();
        for (const std::string& file : TemplateFiles(folder)) {
            try {
                const TemplateData data = TemplateReader::ReadDataFile(file);
                const std::string symbol = SymbolOf(data.name);
                PointCloud cloud(symbol, data.points);
                if (!cloud.IsUsable()) throw ToolError(file + ": the drawing cannot be normalised");
                p.bySymbol[symbol].push_back(std::move(cloud));
            } catch (const TemplateError& e) {
                throw ToolError(e.what());
            }
        }
        if (!p.bySymbol.empty()) participants.push_back(std::move(p));
    }
    if (participants.empty()) throw ToolError(dir_ + ": no template files found");

    std::mt19937 rng(seed);
    for (const int perSymbol : {1, 3}) {
        long allCorrect = 0;
        long allTotal = 0;
        for (const Participant& p : participants) {
            long correct = 0;
            long total = 0;
            for (int trial = 0; trial < trials; ++trial) {
                std::vector<PointCloud> templates;
                std::vector<const PointCloud*> candidates;
                for (const auto& [symbol, drawings] : p.bySymbol) {
                    std::vector<std::size_t> order(drawings.size());
                    for (std::size_t i = 0; i < order.size(); ++i)
                        order[i] = i;
                    // Fisher-Yates shuffle: slot i - 1 swaps with one of slots 0 to i - 1, so
                    // three drawings take two draws.
                    for (std::size_t i = order.size(); i > 1; --i)
                        std::swap(order[i - 1], order[rng() % i]);
                    for (std::size_t k = 0; k < order.size(); ++k) {
                        // With 5 drawings and 3 per symbol, 3 become templates and 2 candidates. A
                        // symbol with too few drawings yields no candidates, yet its templates
                        // still compete.
                        if (k < static_cast<std::size_t>(perSymbol))
                            templates.push_back(drawings[order[k]]);
                        else
                            candidates.push_back(&drawings[order[k]]);
                    }
                }
                const FastClassifier classifier(templates);
                for (const PointCloud* c : candidates) {
                    ++total;
                    if (classifier.Classify(*c).gestureClass == c->Name()) ++correct;
                }
            }
            out << p.name << '\t' << perSymbol << " per symbol\t" << correct << '/' << total << '\t'
                << Percent(correct, total) << '\n';
            // Sums counts, not percentages, so larger sets weigh more: 9/10 and 10/30 give 19/40,
            // 47.50 %, where the mean of the two rates would be 61.67 %.
            allCorrect += correct;
            allTotal += total;
        }
        out << "all\t" << perSymbol << " per symbol\t" << allCorrect << '/' << allTotal << '\t'
            << Percent(allCorrect, allTotal) << '\n';
    }
}
