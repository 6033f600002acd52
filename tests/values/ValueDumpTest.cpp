/*
 * Runs the dump of a value file on files in the temporary folder and checks its exit code and both
 * output streams. Success gives 0 with the value's text on the first stream; failure gives 1 with
 * the reason and the path on the second, and nothing on the first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "platform/files/Portable.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/ValueDump.h"

using qm::Value;
namespace fs = std::filesystem;

namespace {

struct DumpResult {
    int code;
    std::string out, err;
};

DumpResult dump(const fs::path& path) {
    std::ostringstream out, err;
    int code = qm::dump_value_file(qm::path_to_utf8(path), out, err);
    return {code, out.str(), err.str()};
}

// Only builds the path and creates nothing, so the missing-file test can use it as it is. The
// process id keeps parallel runs apart.
fs::path scratch(const std::string& name) {
    return fs::temp_directory_path() / ("qm-dump-" + std::to_string(qm::process_id()) + "-" + name);
}

}  // namespace

TEST(ValueDump, PrintsTheStoredValueWithItsKinds) {
    fs::path file = scratch("scenes.dat");
    Value scenes = Value::dict({{"customer1_intro", 2}, {1, 0.5}});
    ASSERT_TRUE(qm::AtomicFile::store_value(file, scenes));
    DumpResult r = dump(file);
    fs::remove(file);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, scenes.to_text() + "\n");
    EXPECT_NE(r.out.find("\"customer1_intro\": 2"), std::string::npos);
    EXPECT_NE(r.out.find("1: 0.5"), std::string::npos);
    EXPECT_EQ(r.err, "");
}

TEST(ValueDump, MissingAndCorruptFilesSaySoAndFail) {
    fs::path missing = scratch("missing.dat");
    DumpResult r = dump(missing);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("no file"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(qm::path_to_utf8(missing)), std::string::npos) << r.err;

    fs::path corrupt = scratch("save3.dat");
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // the dump reads it.
    std::ofstream(corrupt, std::ios::binary) << "\x82\x01";
    r = dump(corrupt);
    fs::remove(corrupt);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("corrupt"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("empty"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(qm::path_to_utf8(corrupt)), std::string::npos) << r.err;
}
