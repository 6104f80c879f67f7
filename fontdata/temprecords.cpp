/*
 * Converts between the raw bytes of the temporary-install record file and name/path pairs. Records
 * are fixed 256-byte slots read in steps of kTempRecordSize, so a short tail is ignored. Texts are
 * cut at the first NUL on reading and truncated to a field on writing.
 */
#include "fontdata/temprecords.h"

#include <cstring>

namespace {

std::string FieldAt(std::string_view record, size_t at) {
    std::string_view field = record.substr(at, kTempRecordField);
    // If the field has no NUL, find returns npos and all 128 bytes are kept.
    return std::string(field.substr(0, field.find('\0')));
}

} // namespace

std::vector<TempInstallRecord> ParseTempInstallRecords(std::string_view file) {
    std::vector<TempInstallRecord> records;
    for (size_t at = 0; at + kTempRecordSize <= file.size(); at += kTempRecordSize) {
        std::string_view record = file.substr(at, kTempRecordSize);
        // bytes views the caller's buffer, so it stays valid only while that buffer lives.
        records.push_back({FieldAt(record, 0), FieldAt(record, kTempRecordField), record});
    }
    return records;
}

bool TempRecordsHoldName(std::string_view file, std::string_view name) {
    for (size_t at = 0; at + kTempRecordSize <= file.size(); at += kTempRecordSize) {
        std::string_view field = file.substr(at, kTempRecordField);
        field = field.substr(0, field.find('\0'));
        while (!field.empty() && std::strchr(" \t\r\n\v\f", field.back())) field.remove_suffix(1);
        if (field == name) return true;
    }
    return false;
}

std::string AsRecordField(const std::string& text) {
    std::string field = text.substr(0, std::min(text.size(), kTempRecordField));
    return field.substr(0, field.find('\0'));
}

std::string MakeTempInstallRecord(const std::string& name, const std::string& path) {
    // The zero fill makes shorter texts NUL-padded; a text of exactly 128 bytes fills its field
    // with no NUL.
    std::string record(kTempRecordSize, '\0');
    std::string n = AsRecordField(name), p = AsRecordField(path);
    std::memcpy(record.data(), n.data(), n.size());
    std::memcpy(record.data() + kTempRecordField, p.data(), p.size());
    return record;
}

std::string TrimTrailingSpace(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && std::strchr(" \t\r\n\v\f", text[end - 1]) && text[end - 1] != '\0') --end;
    return text.substr(0, end);
}
