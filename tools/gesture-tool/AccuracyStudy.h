#pragma once
// User-dependent accuracy on recorded drawings, the way the $P authors measured it: for each
// participant, pick T drawings of every symbol as templates (T = 1 and 3), classify that
// participant's other drawings, count how often the symbol comes out. Repeated over random picks
// with a fixed seed, so a run can be repeated exactly.
//
// DIR holds one folder per participant (all template files below it, at any depth, are that
// participant's drawings); a DIR with no sub-folders is one participant. A drawing's symbol is its
// normalised name without trailing digits ("check02" -> "check").
#include <iosfwd>
#include <string>

class AccuracyStudy {
public:
    explicit AccuracyStudy(std::string dir) : dir_(std::move(dir)) {}

    // Prints one line per participant and templates-per-symbol, then the totals. Throws ToolError
    // when a drawing cannot be read or the folder holds none.
    void Run(std::ostream& out, int trials, unsigned seed) const;

    static std::string SymbolOf(const std::string& normalisedName);

private:
    std::string dir_;
};
