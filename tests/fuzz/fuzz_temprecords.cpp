// libFuzzer target: "FGP_Temp.tmp" with arbitrary content, through the record parser and the three
// catalog operations on a scratch system image made once per process.
#include "app/WFontMgrApp.h"
#include "fontdata/tempfolders.h"
#include "fontdata/temprecords.h"
#include "platform/files.h"
#include "platform/image.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

// Built once per process through the function-local static below: a temporary folder holding a new
// system image that is opened before the app is made, and a temporary list seeded with one font
// named "Alpha", so the catalog calls always have an entry to look up or prune against.
struct Scratch {
    platform::ConsoleUi ui;
    std::unique_ptr<WFontMgrApp> app;
    std::string folder;
    Scratch() {
        folder = (std::filesystem::temp_directory_path() / "typestow-fuzz-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, which is why the string's own buffer is
        // passed; without a folder no run could go on, so failure aborts.
        if (!::mkdtemp(folder.data())) std::abort();
        const std::string root = folder + "/image";
        if (!platform::CreateImage(root, {}) || !platform::OpenImage(root)) std::abort();
        app = std::make_unique<WFontMgrApp>(ui);
        app->m_tempList = std::make_unique<FontList>();
        auto font = std::make_unique<FontItem>();
        font->m_strFullName = "Alpha";
        app->m_tempList->AddTail(std::move(font));
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Scratch scratch;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    auto records = ParseTempInstallRecords(bytes);
    // The parser yields one record per whole kTempRecordSize block, and a trailing partial block
    // is dropped by the integer division.
    if (records.size() != size / kTempRecordSize) std::abort();
    for (const TempInstallRecord& r : records) {
        if (r.name.size() > kTempRecordField || r.path.size() > kTempRecordField) std::abort();
        if (MakeTempInstallRecord(r.name, r.path).size() != kTempRecordSize) std::abort();
        // The search that copies no record finds what the parser read.
        if (!TempRecordsHoldName(bytes, TrimTrailingSpace(r.name))) std::abort();
    }

    WFontMgrApp& app = *scratch.app;
    const std::string file = TempRecordFilePath();
    if (!platform::WriteWholeFile(file, bytes)) std::abort();
    FontItem probe;
    // Naming the first parsed record lets the lookup hit; with no whole record the probe falls
    // back to the seeded "Alpha".
    probe.m_strFullName = records.empty() ? std::string("Alpha") : records.front().name;
    app.LookupTempInstallRecord(probe);
    if (probe.m_strOriginalPath.size() > kTempRecordField) std::abort();
    app.RecordTempInstall(probe);
    app.PruneTempInstallRecords();
    // After record and prune the file must still hold whole records only; a failed read is
    // replaced by the one-character "x" rather than treated as empty.
    if (platform::ReadWholeFile(file).value_or("x").size() % kTempRecordSize != 0) std::abort();
    return 0;
}
