/*
 * Checks the JSON written from a story table, byte for byte, including indentation and the newline
 * at the end. Tables come from the parser or are built empty by hand, and the string escaping is
 * tested on its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/StoryExport.h"
#include "story/StoryFileParser.h"

namespace qm {
namespace {

// "zeta" stays before "alpha" because table order is kept, not sorted, and the blank inside a key
// survives. A missing outcome leaves its field out, while an empty caption or response is still
// written, as "" or [].
TEST(StoryExport, WritesEntriesInTableOrderWithOutcomesAndChoices) {
    StoryFileParser::ParseResult result = StoryFileParser::parse(
        "=== zeta||\n"
        "CUSTOMER1||Good evening.\n"
        "Rain.\n"
        "-> zeta_end\n"
        "=== customer4_info_expenses ||\n"
        "PLAYER||Two?\n"
        "?1 Yes -> a\n"
        "  > PLAYER||Fine.\n"
        "?2 -> b\n"
        "=== alpha||v1\n"
        "VOID||None\n",
        "Story1.txt");
    ASSERT_TRUE(result.ok()) << result.error.to_string();
    const std::string expected = R"({
  "story": {
    "sofia": [
      {
        "key": "zeta||",
        "content": [
          "CUSTOMER1||Good evening.",
          "Rain."
        ],
        "outcome": "zeta_end"
      },
      {
        "key": "customer4_info_expenses ||",
        "content": [
          "PLAYER||Two?"
        ],
        "choice1": {
          "choice": "Yes",
          "response": [
            "PLAYER||Fine."
          ],
          "outcome": "a"
        },
        "choice2": {
          "choice": "",
          "response": [],
          "outcome": "b"
        }
      },
      {
        "key": "alpha||v1",
        "content": [
          "VOID||None"
        ]
      }
    ]
  }
}
)";
    EXPECT_EQ(StoryExport::export_json(*result.table), expected);
}

TEST(StoryExport, WritesAnEmptyTable) {
    EXPECT_EQ(StoryExport::export_json(StoryTable("Story2.txt", 2, {}, {})),
              "{\n  \"story\": {\n    \"sofia\": []\n  }\n}\n");
}

TEST(StoryExport, EscapesQuotesBackslashesAndEveryControlCharacter) {
    std::string all_controls;
    // Starts at the null character, which std::string holds like any other, so the text has all 32
    // characters below 0x20.
    for (char c = 0; c < 0x20; ++c) {
        all_controls += c;
    }
    EXPECT_EQ(StoryExport::json_string(all_controls),
              "\"\\u0000\\u0001\\u0002\\u0003\\u0004\\u0005\\u0006\\u0007\\b\\t\\n\\u000b\\f\\r\\u000e\\u000f"
              "\\u0010\\u0011\\u0012\\u0013\\u0014\\u0015\\u0016\\u0017\\u0018\\u0019\\u001a\\u001b\\u001c\\u001d"
              "\\u001e\\u001f\"");
    EXPECT_EQ(StoryExport::json_string("say \"hi\" \\ bye /"), "\"say \\\"hi\\\" \\\\ bye /\"");
    // The slash above, 0x7F and UTF-8 bytes pass unchanged, as JSON does not require them to be
    // escaped.
    EXPECT_EQ(StoryExport::json_string("₱12,000 — señora \x7F"), "\"₱12,000 — señora \x7F\"");
}

}  // namespace
}  // namespace qm
