#pragma once
// Plain host file access below the Windows path mapping. Read-only means the owner write bit is
// clear; it is honoured here even for root, which the kernel would let through.
#include <optional>
#include <string>

namespace platform::host {

std::optional<std::string> ReadFile(const std::string& hostPath);
// Writes a temporary file in the same folder and renames it over the target, so readers never
// see half a file. Fails without touching anything when the target is read-only.
// The file and then its folder are flushed to the disk, so that a power loss never leaves an empty
// file; without `durable` (a cache that checks itself when read) they are not.
bool WriteFileAtomic(const std::string& hostPath, const std::string& bytes, bool durable = true);
// Copies a regular file the same way, streamed (the kernel's copy where it can), never held whole.
// Without `durable` the copy is not flushed to the disk before its rename.
bool CopyFileAtomic(const std::string& fromHostPath, const std::string& toHostPath, bool durable = true);
// Removes the temporary files ("NAME.~PID-N") that WriteFileAtomic of a process that has ended left
// in the folder; returns how many went.
int RemoveLeftoverTemporaryFiles(const std::string& hostFolder);
bool IsReadOnly(const std::string& hostPath);
bool Exists(const std::string& hostPath);
bool IsDirectory(const std::string& hostPath);
bool MakeDirectories(const std::string& hostPath);

} // namespace platform::host
