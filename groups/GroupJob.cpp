/*
 * Turns a command line into a GroupJob and runs it. ParseCommandLine splits the line into tokens,
 * takes the group file and an optional switch, and stores the mode. RunGroupJob reads the named
 * group file into the job's FontGroup. Modes 1 and 2 then install the checked fonts directly
 * inside one batch, while modes 0 and 3 hand the job to AskAndInstall. ExitStatusOf maps the
 * result, together with the m_bStoppedByUser flag that RunGroupJob sets, to a process exit status.
 */
#include "groups/GroupJob.h"

#include "groups/groupfile.h"
#include "groups/installgroup.h"
#include "install/engine.h"
#include "platform/batch.h"
#include "platform/broadcast.h"
#include "platform/files.h"
#include "platform/text.h"

#include <cstring>
#include <vector>

GroupJob::GroupJob() : m_pGroup(std::make_unique<FontGroup>()) {}

namespace {

// Tokens are capped so that one always fits m_szFile with its terminator.
constexpr size_t kMaxToken = kGroupJobFileSize - 1;

void Append(std::string& token, char c) {
    if (token.size() < kMaxToken) token += c;
}

// For example, "C:\My Fonts\Set.fgp /T" is split as follows. The text up to the period, "C:\My
// Fonts\Set", is taken whole; then ".fgp" is taken up to the blank; then "/T" is taken up to the
// end of the line, since no period follows it.
std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> tokens;
    size_t p = 0;
    while (p < line.size() && line[p] == ' ') ++p;
    while (p < line.size()) {
        std::string token;
        char end = ' ';
        if (line[p] == '"') {
            end = '"';
            ++p;
        }
        // Everything up to a period later in the line belongs to this token, blanks and quotes
        // included: an unquoted path with blanks before its extension stays one token.
        size_t period = line.find('.', p);
        if (period != std::string::npos)
            for (; p < period; ++p) Append(token, line[p]);
        for (; p < line.size() && line[p] != end; ++p) Append(token, line[p]);
        // This skips the closing quote or blank; at the end of the line there is none to skip.
        if (p < line.size()) ++p; // the end character
        while (p < line.size() && line[p] == ' ') ++p;
        tokens.push_back(token);
    }
    return tokens;
}

} // namespace

GroupJob ParseCommandLine(const std::string& commandLine) {
    GroupJob job;
    std::vector<std::string> tokens = Tokens(commandLine);
    std::string file;
    // With two or more tokens, the switch is the first token if it starts with '/', and otherwise
    // the second. Later tokens are ignored. The character after the first one picks the mode,
    // without regard to case: "/p" gives 1, "/t" gives 2, and any other character, or a switch
    // only one character long, gives 3.
    if (tokens.size() >= 2) {
        const bool switchFirst = !tokens[0].empty() && tokens[0][0] == '/';
        const std::string sw = platform::UpperAnsi(switchFirst ? tokens[0] : tokens[1]);
        file = switchFirst ? tokens[1] : tokens[0];
        const char letter = sw.size() > 1 ? sw[1] : '\0';
        job.m_nMode = letter == 'P' ? 1 : letter == 'T' ? 2 : 3;
    } else if (tokens.size() == 1) {
        file = tokens[0];
        job.m_nMode = 0;
    }
    // m_szFile is zero-initialised, and at most kMaxToken bytes are copied, so the name stays
    // terminated.
    std::memcpy(job.m_szFile, file.data(), std::min(file.size(), kMaxToken));
    return job;
}

int RunGroupJob(GroupJob& job) {
    if (job.m_szFile[0] == '\0') return GJ_FAILED;
    {
        // The opened file's scope ends with this block, before any font is installed.
        const std::string path(job.m_szFile);
        auto file = OpenGroupFile(path);
        if (!file) return GJ_FAILED;
        ReadGroupFile(*file, path, *job.m_pGroup);
    }
    int result = GJ_INSTALLED;
    if (job.m_nMode == 1 || job.m_nMode == 2) {
        // The check may leave fonts out of the selection; the group keeps them all.
        FontSelection fonts;
        for (FontItem* font : *job.m_pGroup->m_pFonts) fonts.push_back(font);
        int copy = 0;
        // ValidateSelection may drop fonts from the copy, but the remote-copy question is asked
        // about the group's whole list. Its answer in copy goes to each permanent install.
        if (!ValidateSelection(fonts) ||
            (job.m_nMode == 1 && !AskCopyRemote(*job.m_pGroup->m_pFonts, copy))) {
            job.m_bStoppedByUser = true;
            return GJ_FAILED;
        }
        platform::BatchScope batch;
        for (FontItem* font : fonts) {
            int ok =
                job.m_nMode == 1 ? InstallGroupFontPermanent(*font, copy) : InstallGroupFontTemporary(*font);
            // A failing font does not stop the loop: the other fonts are still installed, and the
            // result becomes GJ_FAILED.
            if (!ok) result = GJ_FAILED;
        }
    } else {
        result = AskAndInstall(job);
    }
    // The font-change broadcast goes out only for GJ_INSTALLED, whether that came from the direct
    // install or from AskAndInstall.
    if (result == GJ_INSTALLED) platform::SendFontChange();
    return result;
}

int ExitStatusOf(int result, const GroupJob& job) {
    switch (result) {
    case GJ_INSTALLED:
    case GJ_LAUNCH:
        return kExitInstalled;
    case GJ_CANCELLED:
        return kExitCancelled;
    default:
        // Any other result, GJ_FAILED included, counts as a failure unless the user stopped at a
        // question.
        return job.m_bStoppedByUser ? kExitCancelled : kExitFailed;
    }
}
