/*
 * Exports a group together with copies of its font files, into a folder or a zip, and on reading
 * points missing font entries at files lying beside the group file. MakePlan decides, once per
 * export, which source files are copied under which unique names, and builds a copy of the group
 * whose entries name those copies in the target folder. Both exporters then copy or pack the
 * planned files and write the group file after them. Source paths and file names are compared
 * upper-cased, so paths differing only in case count as one file. UseCopiesBesideGroupFile is the
 * reading side of the same layout.
 */
#include "groups/groupexport.h"

#include "app/WFontMgrApp.h"
#include "fontdata/type1.h"
#include "groups/GroupPane.h"
#include "groups/groupfile.h"
#include "install/engine.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <zip.h>

#include <map>
#include <memory>
#include <set>

namespace {

// The file name a stored path ends in, whichever separator it uses; empty for "." and "..".
std::string StoredFileName(const std::string& path) {
    // Both separators count, so "D:\FONTS/ARIAL.TTF" gives "ARIAL.TTF".
    const size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name == "." || name == "..") return {};
    // A drive-relative name ("C:ARIAL.TTF") keeps only what follows the colon.
    const size_t colon = name.rfind(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

struct Copy {
    std::string source; // Windows path of the font's file
    std::string name;   // its name in the export
};

// The files to copy and the group as it names them in `folder`.
struct Plan {
    std::vector<Copy> copies;
    std::unique_ptr<FontGroup> group;
    std::string groupName; // "<group>.FGP"
    std::string error;
};

Plan MakePlan(const FontGroup& group, const std::string& folder) {
    Plan plan;
    plan.group = std::make_unique<FontGroup>();
    plan.group->m_strName = group.m_strName;
    // A name that cannot be a file name falls back, so a group named "..\x" exports as
    // "Group.FGP".
    plan.groupName = (IsValidGroupName(group.m_strName) && !group.m_strName.empty() &&
                              group.m_strName != "." && group.m_strName != ".."
                          ? group.m_strName
                          : std::string("Group")) +
                     ".FGP";
    // The group file's name is reserved first so that no font copy can take it.
    std::set<std::string> taken{platform::UpperAnsi(plan.groupName)};
    std::map<std::string, std::string> named; // upper-cased source path -> name given
    // A second file of a name already given gets a number before its extension.
    auto nameFor = [&](const std::string& source) {
        const std::string key = platform::UpperAnsi(source);
        if (auto it = named.find(key); it != named.end()) return it->second;
        std::string name = StoredFileName(source);
        const std::string base = platform::BaseNameOf(name), ext = platform::ExtensionOf(name);
        for (int n = 2; taken.count(platform::UpperAnsi(name)); ++n)
            name = base + "~" + std::to_string(n) + (ext.empty() ? "" : "." + ext);
        taken.insert(platform::UpperAnsi(name));
        named[key] = name;
        plan.copies.push_back({source, name});
        return name;
    };
    for (const FontItem* font : *group.m_pFonts) {
        auto copy = std::make_unique<FontItem>(*font);
        // The first font whose file is gone ends the plan; the exporters report that path and copy
        // nothing.
        if (!platform::FileExists(font->m_strFilePath)) {
            plan.error = font->m_strFilePath;
            return plan;
        }
        if (font->m_nType == FT_TYPE1) {
            // The outline travels with its metrics, under the same base name.
            const std::string metrics = nameFor(font->m_strFilePath);
            const std::string outline = OutlinePathOf(font->m_strFilePath);
            // Without a distinct, existing outline file only the metrics file is copied.
            if (outline != font->m_strFilePath && platform::FileExists(outline)) {
                const std::string key = platform::UpperAnsi(outline);
                if (!named.count(key)) {
                    const std::string wanted =
                        platform::BaseNameOf(metrics) + "." + platform::ExtensionOf(outline);
                    taken.insert(platform::UpperAnsi(wanted));
                    named[key] = wanted;
                    plan.copies.push_back({outline, wanted});
                }
            }
            // The entry names the metrics copy, as a Type 1 entry names its metrics file.
            copy->m_strFilePath = folder + metrics;
        } else {
            copy->m_strFilePath = folder + nameFor(font->m_strFilePath);
        }
        plan.group->m_pFonts->AddTail(std::move(copy));
    }
    return plan;
}

// An empty folder stays empty rather than becoming "\".
std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

// A file that cannot be read counts as different, which stops the export.
bool SameContents(const std::string& a, const std::string& b) {
    const auto x = platform::ReadWholeFile(a), y = platform::ReadWholeFile(b);
    return x && y && *x == *y;
}

} // namespace

// The folder is made first, then the plan, then each copy, and the group file last, so a failure
// leaves no group file naming copies that are not there.
GroupExport ExportGroupToFolder(const FontGroup& group, const std::string& folderIn) {
    GroupExport result;
    const std::string folder = WithSlash(folderIn);
    if (!platform::FolderExists(folder) && !platform::CreateFolder(folder)) {
        result.error = "cannot create the folder " + folder;
        return result;
    }
    Plan plan = MakePlan(group, folder);
    if (!plan.error.empty()) {
        result.error = "cannot find the font file " + plan.error;
        return result;
    }
    for (const Copy& copy : plan.copies) {
        const std::string target = folder + copy.name;
        // An existing file with the same bytes counts as copied; any other stops the export, and
        // copies already made stay in the folder.
        if (platform::FileExists(target)) {
            if (SameContents(copy.source, target)) {
                result.files.push_back(copy.name);
                continue;
            }
            result.error = target + " exists already";
            return result;
        }
        if (!platform::CopyFile(copy.source, target, true)) {
            result.error = "cannot copy " + copy.source + " to " + target;
            return result;
        }
        result.files.push_back(copy.name);
    }
    result.groupFile = folder + plan.groupName;
    if (!WriteGroupFile(result.groupFile, *plan.group)) {
        result.error = "cannot write " + result.groupFile;
        return result;
    }
    result.ok = true;
    return result;
}

GroupExport ExportGroupToZip(const FontGroup& group, const std::string& zipPath) {
    GroupExport result;
    const auto hostZip = platform::HostPath(zipPath);
    if (!hostZip) {
        result.error = zipPath + " lies on no drive";
        return result;
    }
    // Planning against the zip's own folder makes the group file name the copies as they lie once
    // the zip is unpacked there.
    Plan plan = MakePlan(group, platform::FolderOf(zipPath));
    if (!plan.error.empty()) {
        result.error = "cannot find the font file " + plan.error;
        return result;
    }
    int code = 0;
    // ZIP_TRUNCATE replaces whatever archive was at that path.
    zip_t* archive = zip_open(hostZip->c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        result.error = "cannot write " + zipPath;
        return result;
    }
    // Entries are named in UTF-8, as every unpacking program reads them.
    auto add = [&](const std::string& name, zip_source_t* source) {
        // A failed zip_file_add leaves the source with the caller, so it is freed here.
        if (!source) return false;
        if (zip_file_add(archive, platform::AnsiToUtf8(name).c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            return false;
        }
        return true;
    };
    for (const Copy& copy : plan.copies) {
        const auto host = platform::HostPath(copy.source);
        if (!host || !add(copy.name, zip_source_file(archive, host->c_str(), 0, -1))) {
            result.error = "cannot add " + copy.source + " to " + zipPath;
            zip_discard(archive);
            return result;
        }
        result.files.push_back(copy.name);
    }
    // libzip reads the buffer when the archive is closed.
    const std::string bytes = GroupFileBytes(*plan.group);
    // With freep 0 libzip does not free the buffer, so bytes stays owned by this function until it
    // returns.
    if (!add(plan.groupName, zip_source_buffer(archive, bytes.data(), bytes.size(), 0))) {
        result.error = "cannot add the group file to " + zipPath;
        zip_discard(archive);
        return result;
    }
    // The archive is written to a temporary file and renamed: whole or not at all.
    if (zip_close(archive) != 0) {
        result.error = "cannot write " + zipPath;
        zip_discard(archive);
        return result;
    }
    // Inside a zip the group file has no path, only its entry name.
    result.groupFile = plan.groupName;
    result.ok = true;
    return result;
}

// FolderOf ends in a separator, so a group read from "C:\X\G.FGP" with a missing
// "E:\FONTS\ARIAL.TTF" takes "C:\X\ARIAL.TTF" when that file exists.
void UseCopiesBesideGroupFile(FontGroup& group, const std::string& groupPath) {
    const std::string folder = platform::FolderOf(groupPath);
    if (folder.empty()) return;
    for (FontItem* font : *group.m_pFonts) {
        // Entries with no path, or whose file still exists, are left alone.
        if (font->m_strFilePath.empty() || platform::FileExists(font->m_strFilePath)) continue;
        const std::string name = StoredFileName(font->m_strFilePath);
        if (name.empty()) continue;
        const std::string beside = folder + name;
        if (!platform::FileExists(beside)) continue;
        font->m_strFilePath = beside;
        // The remote flag is tested again for the new path, only while the application exists.
        if (HasApp()) TestRemote(*font);
    }
}
