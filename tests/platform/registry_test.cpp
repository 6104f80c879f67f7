/*
 * Exercises the registry of a test image through the reg functions and through RegistryText, which
 * holds the registry file's lines and writes them back. Key paths work with or without the
 * HKEY_LOCAL_MACHINE prefix, and key and value names match in any letter case. The tests cover the
 * buffer-size rule of QueryString, unreadable lines kept on rewrite, edits and deletions in the
 * written text, enumeration, refusal of line breaks, and two processes writing at once.
 */
#include "platform/hostfs.h"
#include "platform/image.h"
#include "platform/registry.h"
#include "tests/support/TestImage.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

const std::string kFonts = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Fonts";

TEST(Registry, RoundTripWithCaseInsensitiveNames) {
    TestImage image;
    ASSERT_EQ(reg::SetString(kFonts, "Arial (TrueType)", "ARIAL.TTF"), kRegOk);
    // Quotes and backslashes in both name and data must survive being written to the registry text
    // and read back.
    ASSERT_EQ(reg::SetString(kFonts, "Odd \"name\" \\ x", "C:\\A\\\"q\".TTF"), kRegOk);
    ASSERT_EQ(reg::SetDword("software\\test", "Count", 300), kRegOk);
    std::string out;
    // Both the hive prefix and the name's letter case differ from how the value was set, yet it is
    // found.
    EXPECT_EQ(reg::QueryString("HKEY_LOCAL_MACHINE\\" + kFonts, "ARIAL (truetype)", out), kRegOk);
    EXPECT_EQ(out, "ARIAL.TTF");
    EXPECT_EQ(reg::QueryString(kFonts, "odd \"NAME\" \\ x", out), kRegOk);
    EXPECT_EQ(out, "C:\\A\\\"q\".TTF");
    RegValue v;
    EXPECT_EQ(reg::QueryValue("SOFTWARE\\TEST", "count", v), kRegOk);
    EXPECT_EQ(v.type, kRegDword);
    EXPECT_EQ(v.dword, 300u);
    EXPECT_EQ(reg::QueryString(kFonts, "missing", out), kRegNotFound);
    EXPECT_EQ(reg::DeleteValue(kFonts, "arial (TRUETYPE)"), kRegOk);
    EXPECT_EQ(reg::QueryString(kFonts, "Arial (TrueType)", out), kRegNotFound);
    EXPECT_EQ(reg::DeleteValue(kFonts, "Arial (TrueType)"), kRegNotFound);
    EXPECT_TRUE(reg::KeyExists("software\\microsoft"));
}

TEST(Registry, ValueThatDoesNotFitTheBufferIsMoreData) {
    TestImage image;
    // A 128-byte buffer holds 127 characters plus the closing zero; needed reports the length plus
    // one, so 127 gives 128 and fits, while 128 gives 129 and yields kRegMoreData.
    const std::string fits(127, 'a'), tooLong(128, 'b');
    reg::SetString(kFonts, "fits", fits);
    reg::SetString(kFonts, "long", tooLong);
    std::string out;
    size_t needed = 0;
    EXPECT_EQ(reg::QueryString(kFonts, "fits", out, 128, &needed), kRegOk);
    EXPECT_EQ(needed, 128u);
    EXPECT_EQ(reg::QueryString(kFonts, "long", out, 128, &needed), kRegMoreData);
    EXPECT_EQ(needed, 129u);
}

TEST(Registry, DamagedLinesAreKeptWhenTheFileIsWrittenAgain) {
    TestImage image;
    // An ordinary file is written first so that reading it after the registry rewrite shows the
    // image still works.
    image.WriteFile("C:\\x", "");
    std::string text =
        "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\r\n\"good\"=\"1\"\r\nthis is not a value\r\n"
        "\"bin\"=hex:01,02,\\\r\n  "
        "03\r\n\"broken\"=dword:12\r\n\r\n[HKEY_CURRENT_USER\\X]\r\n\"u\"=\"2\"\r\n";
    // The registry file is replaced directly, behind the reg functions: a good value, a line that
    // is no value, a hex value continued onto the next line by a trailing backslash, and a dword
    // line not taken as a value.
    ASSERT_TRUE(platform::host::WriteFileAtomic(CurrentImage().RegistryPath(), text));
    std::string out;
    EXPECT_EQ(reg::QueryString("SOFTWARE\\A", "good", out), kRegOk);
    RegValue bin;
    EXPECT_EQ(reg::QueryValue("SOFTWARE\\A", "bin", bin), kRegOk);
    EXPECT_EQ(bin.data, std::string("\x01\x02\x03"));
    EXPECT_EQ(reg::QueryString("SOFTWARE\\A", "broken", out), kRegNotFound);
    // Setting a value writes the file again; the unreadable lines and the other hive's section
    // must be carried over.
    ASSERT_EQ(reg::SetString("SOFTWARE\\A", "new", "3"), kRegOk);
    auto bytes = image.ReadFile("C:\\x"); // the image is still usable
    std::string after = *platform::host::ReadFile(CurrentImage().RegistryPath());
    EXPECT_NE(after.find("this is not a value\r\n"), std::string::npos);
    EXPECT_NE(after.find("\"broken\"=dword:12\r\n"), std::string::npos);
    EXPECT_NE(after.find("[HKEY_CURRENT_USER\\X]\r\n\"u\"=\"2\"\r\n"), std::string::npos);
    EXPECT_NE(after.find("\"new\"=\"3\""), std::string::npos);
}

TEST(Registry, TextWrittenAgainFollowsEachChange) {
    // Lines are kept from one write to the next: a changed value must not be written as it was.
    RegistryText text("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\r\n\"a\"=\"1\"\r\n"
                      "odd line\r\n\"n\"=dword:0000000a\r\n\r\n");
    const std::string first = text.Bytes();
    EXPECT_EQ(first, "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\r\n\"a\"=\"1\"\r\nodd line\r\n"
                     "\"n\"=dword:0000000a\r\n\r\n");
    EXPECT_EQ(text.Bytes(), first);
    RegValue v;
    // Upper-case A matches the existing value a; the line keeps the name a and only its data
    // changes, written as a quoted string with each backslash and quote escaped.
    v.name = "A";
    v.data = "two\\\"";
    text.Set("SOFTWARE\\A", v);
    v.name = "n";
    v.type = kRegDword;
    // 11 is written as eight lower-case hex digits, 0000000b.
    v.dword = 11;
    text.Set("SOFTWARE\\A", v);
    const std::string changed = text.Bytes();
    EXPECT_EQ(changed,
              "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\r\n\"a\"=\"two\\\\\\\"\"\r\nodd line\r\n"
              "\"n\"=dword:0000000b\r\n\r\n");
    EXPECT_TRUE(text.DeleteValue("SOFTWARE\\A", "a"));
    v.name = "a";
    // v still carries the dword type from the step before, so it is set back to a string.
    v.type = kRegSz;
    v.data = "3";
    // A value not in the section is added at its end, after the remaining lines and before the
    // blank line that closes it.
    text.Set("SOFTWARE\\A", v);
    EXPECT_EQ(text.Bytes(), "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\r\nodd line\r\n"
                            "\"n\"=dword:0000000b\r\n\"a\"=\"3\"\r\n\r\n");
    // What was written reads back the same.
    EXPECT_EQ(RegistryText(changed).Bytes(), changed);
}

TEST(Registry, ManyValuesTakenOutLeaveTheOthersAsTheyWere) {
    // Taken-out values are dropped from what the registry holds once they are many; the values left
    // keep their order and are found by name as before.
    RegistryText text, expected;
    // Every value goes into text; only the 60 with i divisible by 5 go into expected, in the same
    // order.
    for (int i = 0; i < 300; ++i) {
        RegValue v;
        v.name = "Font " + std::to_string(i) + " (TrueType)";
        v.data = "F" + std::to_string(i) + ".TTF";
        text.Set("SOFTWARE\\Fonts", v);
        if (i % 5 == 0) expected.Set("SOFTWARE\\Fonts", v);
    }
    for (int i = 0; i < 300; ++i)
        if (i % 5 != 0)
            EXPECT_TRUE(text.DeleteValue("SOFTWARE\\Fonts", "font " + std::to_string(i) + " (truetype)"));
    EXPECT_EQ(text.Bytes(), expected.Bytes());
    for (int i = 0; i < 300; i += 7) {
        const RegValue* v = text.Find("SOFTWARE\\Fonts", "Font " + std::to_string(i) + " (TrueType)");
        if (i % 5 == 0) {
            ASSERT_NE(v, nullptr) << i;
            EXPECT_EQ(v->data, "F" + std::to_string(i) + ".TTF");
        } else {
            EXPECT_EQ(v, nullptr) << i;
        }
    }
    // Font 1 was deleted already, so a second delete reports false; Font 0 is still there.
    EXPECT_FALSE(text.DeleteValue("SOFTWARE\\Fonts", "Font 1 (TrueType)"));
    EXPECT_TRUE(text.DeleteValue("SOFTWARE\\Fonts", "Font 0 (TrueType)"));
}

TEST(Registry, EnumeratesValuesAndSubkeys) {
    TestImage image;
    reg::SetString("SOFTWARE\\E\\One", "a", "1");
    reg::SetString("SOFTWARE\\E\\Two\\Deep", "b", "2");
    reg::SetString("SOFTWARE\\E", "x", "0");
    // Only direct subkeys are listed, so Deep under Two is not, and a lower-case path finds the
    // key.
    auto subkeys = reg::EnumSubkeys("software\\e");
    ASSERT_EQ(subkeys.size(), 2u);
    EXPECT_EQ(subkeys[0], "One");
    EXPECT_EQ(subkeys[1], "Two");
    // Values of subkeys are not counted: only x belongs to E itself.
    EXPECT_EQ(reg::EnumValues("SOFTWARE\\E").size(), 1u);
    EXPECT_EQ(reg::DeleteKey("SOFTWARE\\E\\Two"), kRegOk);
    EXPECT_EQ(reg::EnumSubkeys("SOFTWARE\\E").size(), 1u);
}

TEST(Registry, LineBreaksAreRefusedSoThatSuccessMeansReadableBack) {
    TestImage image;
    for (const std::string& text :
         {std::string("a\nb"), std::string("a\rb"), std::string("a\r\n"), std::string("\n")}) {
        // Each text holds a carriage return or line feed, refused in a value name, in string data,
        // in a key path, in a dword name and by CreateKey.
        EXPECT_EQ(reg::SetString(kFonts, text + " (TrueType)", "A.TTF"), kRegInvalidParameter);
        EXPECT_EQ(reg::SetString(kFonts, "A (TrueType)", text), kRegInvalidParameter);
        EXPECT_EQ(reg::SetString("SOFTWARE\\" + text, "v", "d"), kRegInvalidParameter);
        EXPECT_EQ(reg::SetDword(kFonts, text, 1), kRegInvalidParameter);
        EXPECT_EQ(reg::CreateKey("SOFTWARE\\" + text), kRegInvalidParameter);
    }
    EXPECT_TRUE(reg::EnumValues(kFonts).empty());
    // A tab or other control text is no line break: written and read back.
    ASSERT_EQ(reg::SetString(kFonts, "Tab\tName", "x\ty"), kRegOk);
    std::string data;
    EXPECT_EQ(reg::QueryString(kFonts, "Tab\tName", data), kRegOk);
    EXPECT_EQ(data, "x\ty");
}

TEST(Registry, TwoProcessesWritingAtOnceLoseNothing) {
    TestImage image;
    constexpr int kWrites = 40;
    // Child and parent each write 40 values under their own key at once; if one rewrite of the
    // file dropped the other's changes, a count below 40 would show it.
    pid_t child = ::fork();
    if (child == 0) {
        // _exit keeps the child from running the test framework's teardown and exit handlers in
        // its copy of the process.
        for (int i = 0; i < kWrites; ++i) reg::SetString("SOFTWARE\\Child", "v" + std::to_string(i), "c");
        ::_exit(0);
    }
    for (int i = 0; i < kWrites; ++i) reg::SetString("SOFTWARE\\Parent", "v" + std::to_string(i), "p");
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(reg::EnumValues("SOFTWARE\\Child").size(), size_t(kWrites));
    EXPECT_EQ(reg::EnumValues("SOFTWARE\\Parent").size(), size_t(kWrites));
}

} // namespace
