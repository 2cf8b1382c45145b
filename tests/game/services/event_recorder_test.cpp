// The reporting services' recorder: text events written from its own buffer give the same file
// lines and the same recent events as the JSON path, and take nothing from the heap.

#include "game/services/event_recorder.hpp"
#include "tests/support/heap_counter.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace trailshot {
namespace {

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct TextCase {
    const char* what;
    std::string name;
    std::vector<std::pair<std::string, std::string>> fields;
};

// Each case recorded both ways, into two files: the lines and the kept events must match.
TEST(EventRecorderTest, TextEventsMatchTheJsonPath) {
    const std::string tooLong(300, 'x');
    const std::vector<TextCase> cases = {
        {"an ad event", "loaded", {{"ad_type", "banner"}, {"ad_network", "house"}, {"instance", "0"}}},
        {"no parameters", "af_rewarded_api_called", {}},
        {"characters JSON escapes", "a\"b\\c\nd\te\x01\x1f\x7f/", {{"k\"ey", "v\r\b\f"}}},
        {"not ASCII (left to the JSON path)", "caf\xc3\xa9", {{"city", "Z\xc3\xbcrich"}}},
        {"more fields than fit", "many", {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}}},
        {"a value too long to wait", "long", {{"text", tooLong}}},
    };
    testsupport::TempDir dir;
    EventRecorder text(dir.Path() / "text.jsonl");
    EventRecorder json(dir.Path() / "json.jsonl");
    double time = 1.0333333333333345;
    for (const TextCase& c : cases) {
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        for (const auto& [key, value] : c.fields) params[key] = value;
        json.Record(time, c.name, params);
        switch (c.fields.size()) {
            case 0: text.RecordText(time, c.name); break;
            case 1: text.RecordText(time, c.name, {{c.fields[0].first, c.fields[0].second}}); break;
            case 3:
                text.RecordText(time, c.name,
                                {{c.fields[0].first, c.fields[0].second},
                                 {c.fields[1].first, c.fields[1].second},
                                 {c.fields[2].first, c.fields[2].second}});
                break;
            case 5:
                text.RecordText(time, c.name,
                                {{c.fields[0].first, c.fields[0].second},
                                 {c.fields[1].first, c.fields[1].second},
                                 {c.fields[2].first, c.fields[2].second},
                                 {c.fields[3].first, c.fields[3].second},
                                 {c.fields[4].first, c.fields[4].second}});
                break;
            default: FAIL() << c.what << ": no call for " << c.fields.size() << " fields";
        }
        time *= 7.5;
    }
    const std::vector<std::string> textLines = Lines(text.File()), jsonLines = Lines(json.File());
    ASSERT_EQ(textLines.size(), cases.size());
    ASSERT_EQ(jsonLines.size(), cases.size());
    ASSERT_EQ(text.Recent().size(), cases.size());
    EXPECT_EQ(text.Count(), json.Count());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(textLines[i], jsonLines[i]) << cases[i].what;
        EXPECT_EQ(text.Recent()[i].time, json.Recent()[i].time) << cases[i].what;
        EXPECT_EQ(text.Recent()[i].name, json.Recent()[i].name) << cases[i].what;
        EXPECT_EQ(text.Recent()[i].params.dump(), json.Recent()[i].params.dump()) << cases[i].what;
    }
    EXPECT_EQ(text.Names(), json.Names());
}

// Ad events arrive during a run: once the file is open, recording them allocates nothing, and
// they are all there, in order, when the recent events are read.
TEST(EventRecorderTest, TextEventsTakeNothingFromTheHeap) {
    testsupport::TempDir dir;
    EventRecorder recorder(dir.Path() / "ad_events.jsonl");
    recorder.RecordText(0, "opened");
    const long before = testsupport::HeapAllocations();
    for (int i = 0; i < 40; ++i) recorder.RecordText(i, i % 2 ? "loaded" : "shown", {{"ad_type", "interstitial"}, {"instance", "0"}});
    EXPECT_EQ(testsupport::HeapAllocations() - before, 0);
    const auto& recent = recorder.Recent();
    ASSERT_EQ(recent.size(), 41u);
    EXPECT_EQ(recent[40].name, "loaded");
    EXPECT_EQ(recent[40].time, 39);
    EXPECT_EQ(recent[40].params["ad_type"], "interstitial");
    EXPECT_EQ(Lines(recorder.File()).size(), 41u);
}

// More events than wait off the heap, and a plain event between them: the order is kept, and the
// list stays bounded.
TEST(EventRecorderTest, OrderHoldsAcrossBothPathsAndTheListStaysBounded) {
    EventRecorder recorder;  // memory only
    const int total = static_cast<int>(EventRecorder::kKept) + 100;
    for (int i = 0; i < total; ++i) {
        if (i % 50 == 7) {
            recorder.Record(i, "plain", {{"i", i}});
        } else {
            recorder.RecordText(i, "text");
        }
    }
    const auto& recent = recorder.Recent();
    ASSERT_EQ(recent.size(), EventRecorder::kKept);
    EXPECT_EQ(recorder.Count(), total);
    for (std::size_t k = 0; k < recent.size(); ++k) {
        const int i = total - static_cast<int>(EventRecorder::kKept) + static_cast<int>(k);
        ASSERT_EQ(recent[k].time, i);
        EXPECT_EQ(recent[k].name, i % 50 == 7 ? "plain" : "text");
    }
}

}  // namespace
}  // namespace trailshot
