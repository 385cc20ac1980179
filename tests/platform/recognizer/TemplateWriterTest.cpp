/*
 * Pins the text that gesture points are turned into, then feeds that text through TemplateReader
 * to show what survives the trip. Layout is compared byte for byte, so a change in spacing, number
 * format or attribute order fails here even if the reader would accept it. Single drawings go
 * through Write and WriteFile; several drawings of one symbol go through WriteAll, whose layout
 * leaves out the T and Pressure attributes. Input that must not be written is expected to throw
 * TemplateError.
 */
#include "platform/recognizer/TemplateWriter.h"
#include "platform/recognizer/TemplateError.h"
#include "platform/recognizer/TemplateReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <unistd.h>

using engine::recognizer::Point;
using engine::recognizer::PointCloud;
using engine::recognizer::TemplateError;
using engine::recognizer::TemplateReader;
using engine::recognizer::TemplateWriter;

TEST(TemplateWriter, WritesTheCanonicalLayout) {
    // A stroke ends where the third value, the stroke id, changes: -1, -1, 7 gives one stroke of
    // two points and one of a single point. The ids themselves are not written.
    const std::vector<Point> points = {{1, 2, -1}, {3.5f, -4, -1}, {0.1f, 1e-5f, 7}};
    const std::string expected = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n"
                                 "<Gesture Name = \"Heart\">\n"
                                 "\t<Stroke>\n"
                                 "\t\t<Point X = \"1\" Y = \"2\" T = \"0\" Pressure = \"0\" />\n"
                                 "\t\t<Point X = \"3.5\" Y = \"-4\" T = \"0\" Pressure = \"0\" />\n"
                                 "\t</Stroke>\n"
                                 "\t<Stroke>\n"
                                 "\t\t<Point X = \"0.1\" Y = \"1e-05\" T = \"0\" Pressure = \"0\" />\n"
                                 "\t</Stroke>\n"
                                 "</Gesture>\n";
    EXPECT_EQ(TemplateWriter::Write("Heart", points), expected);
}

TEST(TemplateWriter, WhatItWritesReadsBackAsTheSameCloud) {
    const std::vector<Point> points = {
        {0.1f, 0.2f, -1}, {10.3f, 4.7f, -1}, {-7.25f, 3e7f, 2}, {1e-7f, 2, 2}, {5, 5, 9}};
    // The name mixes characters that XML reserves with a tab. Under XML rules a raw tab in an
    // attribute reads as a space, so the equality below depends on escaping.
    const auto data = TemplateReader::ReadData(TemplateWriter::Write("Fish & <Chips> \"x\"\tz", points), "w");
    EXPECT_EQ(data.name, "Fish & <Chips> \"x\"\tz");
    ASSERT_EQ(data.points.size(), points.size());
    // The reader numbers strokes from 0 in file order, so ids -1, -1, 2, 2, 9 come back as 0, 0,
    // 1, 1, 2. The grouping survives, not the ids.
    const int renumbered[] = {0, 0, 1, 1, 2};
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(data.points[i].x, points[i].x);
        EXPECT_EQ(data.points[i].y, points[i].y);
        EXPECT_EQ(data.points[i].strokeId, renumbered[i]);
    }
    // The two lists differ in their stroke ids, yet the clouds must match exactly: what counts is
    // where a stroke changes, not the number it carries.
    const PointCloud a("n", points), b("n", data.points);
    for (std::size_t i = 0; i < 32; ++i) {
        EXPECT_EQ(a.Points()[i].x, b.Points()[i].x);
        EXPECT_EQ(a.Points()[i].y, b.Points()[i].y);
    }
}

TEST(TemplateWriter, RefusesWhatCouldNotBeReadBack) {
    // One infinite coordinate refuses the whole list, although the first point is fine.
    const std::vector<Point> bad = {{0, 0, 0}, {std::numeric_limits<float>::infinity(), 0, 0}};
    EXPECT_THROW(TemplateWriter::Write("a", bad), TemplateError);
    // XML 1.0 has no way to hold character 1, not even as a character reference, so escaping
    // cannot rescue this name.
    EXPECT_THROW(TemplateWriter::Write(std::string("a\x01"), std::vector<Point>{{0, 0, 0}}), TemplateError);
}

TEST(TemplateWriter, WritesFilesWholeOrNotAtAll) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("writer-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "t.xml").string();
    const std::vector<Point> points = {{0, 0, 0}, {1, 1, 0}};
    TemplateWriter::WriteFile(path, "T", points);
    EXPECT_EQ(TemplateReader::ReadFile(path).Name(), "T");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    try {
        // The folder "missing" was never created, and WriteFile has to report that with the path
        // rather than create it.
        TemplateWriter::WriteFile((dir / "missing" / "t.xml").string(), "T", points);
        ADD_FAILURE() << "no error";
    } catch (const TemplateError& e) {
        EXPECT_NE(std::string(e.what()).find("missing/t.xml: cannot write"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(dir);
}

TEST(TemplateWriter, WritesSeveralDrawingsOfOneSymbolThatReadBackAsTheyWere) {
    using engine::recognizer::TemplateData;
    const std::vector<TemplateData> drawings = {{"Tape~top", {{1, 2, 0}, {3.5f, -4, 0}}},
                                                {"Tape~left", {{0, 0, 0}, {2, 2, 1}, {5, 5, 1}}}};
    const std::string expected = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n"
                                 "<Gestures>\n"
                                 "\t<Gesture Name = \"Tape~top\">\n"
                                 "\t\t<Stroke>\n"
                                 "\t\t\t<Point X = \"1\" Y = \"2\" />\n"
                                 "\t\t\t<Point X = \"3.5\" Y = \"-4\" />\n"
                                 "\t\t</Stroke>\n"
                                 "\t</Gesture>\n"
                                 "\t<Gesture Name = \"Tape~left\">\n"
                                 "\t\t<Stroke>\n"
                                 "\t\t\t<Point X = \"0\" Y = \"0\" />\n"
                                 "\t\t</Stroke>\n"
                                 "\t\t<Stroke>\n"
                                 "\t\t\t<Point X = \"2\" Y = \"2\" />\n"
                                 "\t\t\t<Point X = \"5\" Y = \"5\" />\n"
                                 "\t\t</Stroke>\n"
                                 "\t</Gesture>\n"
                                 "</Gestures>\n";
    const std::string text = TemplateWriter::WriteAll(drawings);
    EXPECT_EQ(text, expected);
    const auto back = TemplateReader::ReadAllData(text, "w");
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name, "Tape");
    // Ids in this drawing already start at 0, so the reader's renumbering leaves them alone and
    // whole points can be compared.
    EXPECT_EQ(back[0].points, drawings[0].points);
    EXPECT_EQ(back[1].points, (std::vector<Point>{{0, 0, 0}, {2, 2, 1}, {5, 5, 1}}));

    EXPECT_THROW(TemplateWriter::WriteAll({}), TemplateError);
    // Each drawing would do on its own; it is the mix of two symbols in one list that is refused.
    const std::vector<TemplateData> mixed = {{"Tape", {{0, 0, 0}, {1, 1, 0}}},
                                             {"Cash", {{0, 0, 0}, {1, 1, 0}}}};
    EXPECT_THROW(TemplateWriter::WriteAll(mixed), TemplateError);
}
