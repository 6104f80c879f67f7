/*
 * Creates each test's image as a numbered folder inside one scratch directory that the whole
 * process shares. It maps the image's Windows paths to host paths so tests can read, write and
 * check files. On destruction, both the scratch directory and each image are deleted, read-only
 * contents included, by first adding owner permissions to everything beneath them.
 */
#include "tests/support/TestImage.h"

#include "platform/hostfs.h"
#include "platform/paths.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "typestow-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so it is given the string's own buffer; the filled-in
    // name becomes the path.
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    m_path = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Read-only files made by tests must not stop the clean-up.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

namespace {
TempDir& Scratch() {
    // A function-local static is made on first use, so one scratch folder serves every image the
    // process creates.
    static TempDir dir;
    return dir;
}
int g_counter = 0;
} // namespace

TestImage::TestImage(bool nt) {
    // The counter only ever rises, so images never share a folder: the first is image1, the next
    // image2, even after image1 is removed.
    m_root = Scratch().Path() + "/image" + std::to_string(++g_counter);
    platform::ImageOptions options;
    options.nt = nt;
    if (const auto made = platform::CreateImage(m_root, options); !made) throw std::runtime_error(made.error);
    if (!platform::OpenImage(m_root)) throw std::runtime_error("cannot open " + m_root);
}

TestImage::~TestImage() {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(m_root, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_root, ec);
}

std::string TestImage::Host(const std::string& windowsPath) const {
    auto h = platform::HostPath(windowsPath);
    // A Windows path outside the image's mappings throws, so a wrong path fails the test at once.
    if (!h) throw std::runtime_error("unmapped path " + windowsPath);
    return *h;
}

void TestImage::WriteFile(const std::string& windowsPath, const std::string& bytes) const {
    std::string h = Host(windowsPath);
    // Parent folders are made first, so tests can write to paths whose folders the image does not
    // have yet.
    platform::host::MakeDirectories(h.substr(0, h.rfind('/')));
    if (!platform::host::WriteFileAtomic(h, bytes)) throw std::runtime_error("cannot write " + h);
}

std::string TestImage::ReadFile(const std::string& windowsPath) const {
    auto bytes = platform::host::ReadFile(Host(windowsPath));
    // A missing or unreadable file reads as an empty string, not as an error.
    return bytes ? *bytes : std::string();
}

bool TestImage::Exists(const std::string& windowsPath) const {
    return platform::host::Exists(Host(windowsPath));
}
