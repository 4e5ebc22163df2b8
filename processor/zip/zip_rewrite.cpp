// The archive rewrite (ZipAdd, ZipFreshen, ZipDelete) and the recovery of an interrupted one.
// See zip_rewrite.h for the decisions taken here.
#include "processor/zip/zip_rewrite.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_set>
#include <vector>

#include "platform/dos/ascii_text.h"
#include "processor/zip/zip_compress.h"
#include "processor/zip/zip_engine.h"
#include "processor/zip/zip_format.h"

namespace zip {

namespace {

// The unit in which member data is copied, and also the amount of central directory gathered
// before it is written out.
constexpr size_t kCopyBlock = 65536;
// General-purpose bit 3, which says that the CRC and sizes follow the member's data instead of
// standing in the local header.
constexpr uint16_t kFlagDataDescriptor = 0x0008;
constexpr uint16_t kMadeByUnix20 = (3 << 8) | 20;
// The regular-file type bits of a Unix mode, in octal (0x8000).
constexpr uint32_t kHostRegularFile = 0100000;
constexpr size_t kEndRecordSize = kSignatureSize + kEndBodySize;  // 22

void ReportOnStandardOutput(const std::string& path, const std::string& reason) {
    std::printf("Skipping %s: %s\n", path.c_str(), reason.c_str());
    std::fflush(stdout);
}

// The static inside the function is built on first use, so a call made before any reporter was set
// finds the default one.
SkippedFileReporter& Reporter() {
    static SkippedFileReporter reporter = ReportOnStandardOutput;
    return reporter;
}

std::string Backslashed(std::string name) {
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

// A member name in the form names are compared in: '\\' separators, upper case.
std::string ComparableName(std::string name) {
    // Archive names and disk names may differ in separator and letter case, so "Docs/a.txt" and
    // "DOCS\A.TXT" both become "DOCS\A.TXT".
    for (char& c : name) c = c == '/' ? '\\' : dos::AsciiUpper(c);
    return name;
}

// A member name that names something outside the tree it was taken from.
bool ReachesOutside(std::string_view name) {
    // An empty name counts as outside too, so no disk file is opened for it.
    if (name.empty()) return true;
    if (name[0] == '/' || name[0] == '\\') return true;
    if (name.size() >= 2 && name[1] == ':') return true;
    size_t start = 0;
    // Whole components are compared: "a/../b" is caught at its second component, while "a..b"
    // passes. With start equal to the size the last component is empty, which does no harm.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

bool FileExists(std::string_view name) {
    // Any error counts as absent, not just a missing file.
    uint8_t attributes = 0;
    return dos::GetAttributes(name, &attributes) == 0;
}

// Removes a file whatever its attributes; errors are of no interest here.
void RemoveFile(std::string_view name) {
    dos::SetAttributes(name, 0);
    dos::DeleteFile(name);
}

// The host file a DOS path names (its components in the host's case).
std::string HostFileOf(std::string_view path) {
    // An empty result means the path could not be resolved; HostCaseDirectory then keeps the
    // spelling it was given.
    std::string host;
    if (dos::HostPath(path, dos::Purpose::kRead, &host) != 0) return {};
    return host;
}

// The directory part of a pattern with each component in the case the host gives it.
std::string HostCaseDirectory(const std::string& directory) {
    std::string result;
    size_t start = 0;
    // A drive prefix is copied unchanged, so the loop sees path components only.
    if (directory.size() >= 2 && directory[1] == ':') {
        result = directory.substr(0, 2);
        start = 2;
    }
    while (start < directory.size()) {
        size_t end = directory.find('\\', start);
        if (end == std::string::npos) end = directory.size();
        std::string component = directory.substr(start, end - start);
        // Empty components (a leading or doubled backslash), "." and ".." have no host spelling of
        // their own and pass through unchanged.
        if (!component.empty() && component != "." && component != "..") {
            // The lookup uses the part already resolved, so each component is searched for below a
            // directory spelled as the host has it.
            std::string host = HostFileOf(result + component);
            size_t slash = host.find_last_of('/');
            std::string hostName = slash == std::string::npos ? host : host.substr(slash + 1);
            // The host's name is taken only when it differs in nothing but case; a failed lookup
            // or another name leaves the pattern's spelling.
            if (dos::AsciiEqualsIgnoringCase(hostName, component)) component = hostName;
        }
        result += component;
        // A backslash is added only where the input had one, so "DATA\SUB\" keeps its last one.
        // FindFiles relies on that when it appends the file name directly.
        if (end < directory.size()) result += '\\';
        start = end + 1;
    }
    return result;
}

// The member name of an added file: one leading ".." and a leading drive go when asked.
std::string StrippedName(const ZipEngine& engine, std::string name) {
    auto separatorAt = [&](size_t i) { return i < name.size() && (name[i] == '\\' || name[i] == '/'); };
    // Only one level goes: "..\..\A.TXT" becomes "..\A.TXT". A name such as "..A" has no separator
    // at index 2 and stays whole.
    if (ZipTestOption(engine, OptStripParent) && name.compare(0, 2, "..") == 0 && separatorAt(2)) {
        name.erase(0, 3);
    }
    // "C:\A.TXT" loses three characters and "C:A.TXT" two; both become "A.TXT". The cast keeps
    // isalpha defined for bytes above 127.
    if (ZipTestOption(engine, OptStripDrive) && name.size() >= 2 && name[1] == ':' &&
        std::isalpha(static_cast<unsigned char>(name[0]))) {
        name.erase(0, separatorAt(2) ? 3 : 2);
    }
    // Runs last and cuts after the final separator or colon, whatever the two steps above left.
    if (ZipTestOption(engine, OptNoPaths)) {
        size_t cut = name.find_last_of("\\/:");
        if (cut != std::string::npos) name.erase(0, cut + 1);
    }
    return name;
}

// A disk file found by the pattern list.
struct FoundFile {
    std::string path;        // for opening
    dos::FileIdentity identity;  // which host file it is, for recognising the archive
    std::string memberName;  // directory and name in the host's case
    uint8_t attributes = 0;
    uint32_t hostMode = 0;
};

// One rewrite: the source (the ".!!!" copy, open as the engine's archive) and the new archive.
class Rewrite {
public:
    // The copy's name is derived from the archive's name once, so Start, Finish and Abort all
    // speak of the same file.
    explicit Rewrite(ZipEngine& engine) : engine_(engine), copyName_(RewriteCopyName(engine.archiveName)) {}

    ZipError Start();
    ZipError CarryOver(ZipMember& member);
    ZipError WriteDirectoryAndEnd(const ZipMemberList& members);
    ZipError Finish();
    void Abort();

    // Cuts the new archive back to `position` (a member that failed and was excused).
    ZipError CutBackTo(uint64_t position) {
        // Truncate takes no length, so the file pointer is moved to the cut first. It also leaves
        // the pointer where the next member is to be written.
        if (dos::Error error = engine_.newArchive.Seek(static_cast<int64_t>(position), dos::SeekFrom::kStart)) {
            return error;
        }
        return engine_.newArchive.Truncate();
    }
    uint64_t NewArchivePosition() {
        uint64_t position = 0;
        engine_.newArchive.Tell(&position);
        return position;
    }

private:
    ZipError Copy(uint64_t size);

    ZipEngine& engine_;
    std::string copyName_;
    std::vector<uint8_t> buffer_ = std::vector<uint8_t>(kCopyBlock);
};

ZipError Rewrite::Start() {
    // The archive is about to be renamed or replaced, so the engine's handle on it is given up
    // first.
    engine_.archive.Close();
    // A copy is only ever deleted here when it holds nothing the archive lacks: a complete
    // copy beside an incomplete archive is an interrupted rewrite, and goes back first.
    bool restored = false;
    if (ZipError error = RecoverInterruptedRewrite(engine_.archiveName, &restored)) return error;
    // The restored file is an existing archive with members, so the callers must read it instead
    // of starting an empty one.
    if (restored) engine_.newArchiveFlag = false;
    // The rename below needs this name to be free.
    RemoveFile(copyName_);
    if (dos::Error error = dos::RenameFile(engine_.archiveName, copyName_)) {
        // Nothing has been moved yet, so opening the archive again is enough; Abort is for the
        // failures after the rename.
        dos::OpenFile(engine_.archiveName, dos::Access::kRead, &engine_.archive);
        return error;
    }
    // From here the engine's archive is the old content under the copy's name, while the new
    // archive is created under the real name.
    if (dos::Error error = dos::OpenFile(copyName_, dos::Access::kRead, &engine_.archive)) {
        Abort();
        return error;
    }
    if (dos::Error error = dos::CreateFile(engine_.archiveName, dos::kAttrArchive, &engine_.newArchive)) {
        Abort();
        return error;
    }
    // A position remembered from before the rewrite must not be used for the file that is open
    // now.
    engine_.endRecordPosition.reset();
    return 0;
}

ZipError Rewrite::Copy(uint64_t size) {
    while (size > 0) {
        // A member of 150000 bytes goes in pieces of 65536, 65536 and 18928; a size of 0 copies
        // nothing.
        size_t piece = static_cast<size_t>(std::min<uint64_t>(size, buffer_.size()));
        if (dos::Error error = engine_.archive.ReadExact(buffer_.data(), piece)) return error;
        if (dos::Error error = engine_.newArchive.Write(buffer_.data(), piece)) return error;
        size -= piece;
    }
    return 0;
}

ZipError Rewrite::CarryOver(ZipMember& member) {
    uint8_t local[kLocalHeaderSize];
    // The offset still refers to the source here. It is replaced by the new position further down,
    // so a member can be carried over only once per reading of the directory.
    if (dos::Error error = engine_.archive.Seek(member.localHeaderOffset, dos::SeekFrom::kStart)) return error;
    if (dos::Error error = engine_.archive.ReadExact(local, sizeof local)) return error;
    if (std::memcmp(local, kLocalSignature, kSignatureSize) != 0) return kZipErrCorrupt;
    // The lengths in the local header may differ from those in the central directory, and only the
    // local ones lead to the start of the data.
    const LocalHeader old = LoadLocalBody(local + kSignatureSize);
    std::vector<uint8_t> localExtra(old.extraLength);
    // The old name is skipped because the new header is written with the member's own name; the
    // local extra field after it is kept byte for byte.
    if (dos::Error error = engine_.archive.Seek(old.nameLength, dos::SeekFrom::kCurrent)) return error;
    if (!localExtra.empty()) {
        if (dos::Error error = engine_.archive.ReadExact(localExtra.data(), localExtra.size())) return error;
    }

    const uint64_t position = NewArchivePosition();
    // The sum is made in 64 bits and checked before anything is written. At position 0, an
    // 8-character name, no extra field and 1000 bytes of data end at 30 + 8 + 1000 = 1038.
    const uint64_t end = position + kLocalHeaderSize + member.name.size() + localExtra.size() + member.compressedSize;
    if (end > ZipCurrentWriteLimits().maxArchiveBytes) return kZipErrShortWrite;

    // The new local header holds the CRC and sizes itself, and Copy stops after the compressed
    // data, so a descriptor behind it is not taken along and the flag must not promise one.
    member.flags = static_cast<uint16_t>(member.flags & ~kFlagDataDescriptor);
    // Changes the caller's record, from which WriteDirectoryAndEnd later writes the central
    // header.
    member.localHeaderOffset = static_cast<uint32_t>(position);
    // A separate copy takes the local extra length, so that the member keeps the values belonging
    // to its central entry.
    ZipMember header = member;
    header.nameLength = static_cast<uint16_t>(member.name.size());
    header.extraLength = old.extraLength;
    std::vector<uint8_t> bytes(kLocalHeaderSize);
    std::memcpy(bytes.data(), kLocalSignature, kSignatureSize);
    StoreLocalBody(header, bytes.data() + kSignatureSize);
    bytes.insert(bytes.end(), member.name.begin(), member.name.end());
    bytes.insert(bytes.end(), localExtra.begin(), localExtra.end());
    if (dos::Error error = engine_.newArchive.Write(bytes.data(), bytes.size())) return error;
    // The source now stands just behind the local extra field, at the first byte of the data.
    return Copy(member.compressedSize);
}

ZipError Rewrite::WriteDirectoryAndEnd(const ZipMemberList& members) {
    if (members.size() > ZipCurrentWriteLimits().maxMembers) return kZipErrShortWrite;
    const uint64_t directoryOffset = NewArchivePosition();
    std::vector<uint8_t> out;
    out.reserve(kCopyBlock + 4096);
    uint64_t directorySize = 0;
    // Writes the gathered bytes once they reach a block, or at any size when forced, and empties
    // the buffer for reuse.
    auto flushIfFull = [&](bool force) -> dos::Error {
        if (out.empty() || (!force && out.size() < kCopyBlock)) return 0;
        dos::Error error = engine_.newArchive.Write(out.data(), out.size());
        out.clear();
        return error;
    };
    for (const ZipMember& member : members) {
        ZipMember entry = member;
        // The lengths are taken from the strings actually written, so the header cannot disagree
        // with what follows it.
        entry.nameLength = static_cast<uint16_t>(member.name.size());
        entry.extraLength = static_cast<uint16_t>(member.extra.size());
        entry.commentLength = static_cast<uint16_t>(member.comment.size());
        size_t at = out.size();
        out.resize(at + kCentralHeaderSize);
        std::memcpy(out.data() + at, kCentralSignature, kSignatureSize);
        StoreCentralBody(entry, out.data() + at + kSignatureSize);
        for (char c : member.name) out.push_back(static_cast<uint8_t>(c == '\\' ? '/' : c));
        out.insert(out.end(), member.extra.begin(), member.extra.end());
        out.insert(out.end(), member.comment.begin(), member.comment.end());
        // Counted separately because the buffer is emptied at each flush and its size does not
        // tell the directory's total.
        directorySize += kCentralHeaderSize + member.name.size() + member.extra.size() + member.comment.size();
        if (dos::Error error = flushIfFull(false)) return error;
    }
    const std::vector<uint8_t> noComment;
    const std::vector<uint8_t>& comment = engine_.newArchiveFlag ? noComment : engine_.archiveComment;
    // Tested in 64 bits before the values are narrowed to the record's 32-bit fields. Part of the
    // directory may already be written by then; the error makes RunRewrite abort and put the old
    // archive back.
    if (directoryOffset + directorySize + kEndRecordSize + comment.size() > ZipCurrentWriteLimits().maxArchiveBytes) {
        return kZipErrShortWrite;
    }
    ZipEndRecord end;
    end.entriesOnDisk = end.entriesTotal = static_cast<uint16_t>(members.size());
    end.directorySize = static_cast<uint32_t>(directorySize);
    end.directoryOffset = static_cast<uint32_t>(directoryOffset);
    end.commentLength = static_cast<uint16_t>(comment.size());
    size_t at = out.size();
    out.resize(at + kEndRecordSize);
    std::memcpy(out.data() + at, kEndSignature, kSignatureSize);
    StoreEndBody(end, out.data() + at + kSignatureSize);
    out.insert(out.end(), comment.begin(), comment.end());
    return flushIfFull(true);
}

ZipError Rewrite::Finish() {
    // The new archive reaches the disk before the only other copy goes.
    if (dos::Error error = engine_.newArchive.Flush()) return error;
    if (dos::Error error = engine_.newArchive.Close()) return error;
    // The copy is still open as the source and has to be closed before it is removed.
    engine_.archive.Close();
    RemoveFile(copyName_);
    engine_.endRecordPosition.reset();
    engine_.newArchiveFlag = false;
    // If this open fails, RunRewrite still calls Abort, which finds no copy and merely tries to
    // open the archive again.
    return dos::OpenFile(engine_.archiveName, dos::Access::kRead, &engine_.archive);
}

void Rewrite::Abort() {
    // Both files are closed first, since the steps below replace or delete them by name.
    engine_.newArchive.Close();
    engine_.archive.Close();
    // Without the copy there is nothing to put back (the rewrite had already finished).
    if (FileExists(copyName_) && dos::ReplaceFile(copyName_, engine_.archiveName) != 0) {
        // The second way back when replacing in one step fails: clear the name, then move the copy
        // there.
        RemoveFile(engine_.archiveName);
        dos::RenameFile(copyName_, engine_.archiveName);
    }
    engine_.endRecordPosition.reset();
    // Leaves the engine with the archive open for reading, as it was before Start. The result is
    // dropped because the caller reports the error that led here.
    dos::OpenFile(engine_.archiveName, dos::Access::kRead, &engine_.archive);
}

// Reads every member of the source, extra fields and comments included.
ZipError ReadAllMembers(ZipEngine& engine, ZipMemberList& members) {
    // Without these options a member's extra field and comment might be missing from its record,
    // and the rewritten directory would lose them. The caller's options come back on failure as
    // well.
    const uint16_t saved = engine.options;
    ZipSetOption(engine, OptKeepExtra | OptLoadComments);
    ZipReadDirectory(engine, members, {});
    engine.options = saved;
    return engine.lastError;
}

// The files the patterns find, in pattern order. 2 when a pattern finds none.
ZipError FindFiles(const ZipPatternList& patterns, std::vector<FoundFile>& files) {
    for (const ZipPattern& pattern : patterns) {
        // The search already runs in the pattern's directory and yields bare names, so the
        // directory is cleared to keep ZipMatchPatterns from comparing it.
        ZipPattern namePart = pattern;
        namePart.directory.clear();
        const ZipPatternList single{namePart};
        const std::string memberDirectory = HostCaseDirectory(pattern.directory);
        bool foundAny = false;
        dos::Finder finder;
        dos::FindData found;
        // Everything is listed and filtered by ZipMatchPatterns, so the engine's own wildcard
        // rules apply, such as README finding README.TXT.
        dos::Error error = finder.First(pattern.directory + "*.*", dos::kAttrSystem, &found);
        for (; error == 0; error = finder.Next(&found)) {
            if (!ZipMatchPatterns(found.name, single)) continue;
            // The directory in the host's case is found at once, without a case-blind search.
            const std::string path = memberDirectory + found.name;
            if (found.attributes & dos::kAttrSystem) {
                if (found.caseCollision) Reporter()(path, "another name differs only in case");
                continue;
            }
            if (found.size > ZipCurrentWriteLimits().maxFileBytes) {
                Reporter()(path, "too large for a ZIP archive");
                continue;
            }
            // Set only after the checks above, so a pattern whose matches were all skipped counts
            // as having found nothing.
            foundAny = true;
            // The path serves as member name too; StrippedName later shortens only the latter.
            files.push_back({path, found.identity, path, found.attributes, found.hostMode});
        }
        if (!foundAny) return kZipErrNoFileFound;
    }
    // An empty pattern list gets here with no files and no error.
    return 0;
}

// OnMemberAdded may excuse an error below 100 or above 163.
ZipError AfterMemberAdded(ZipEngine& engine, const ZipMember& member, ZipError error) {
    // The callback hears of successes too, with error 0. Error 5 can be excused and becomes 0,
    // while 150 is returned whatever the callback answers. Callers note the failure beforehand, as
    // an excused error looks like success.
    if (engine.callbacks.onMemberAdded &&
        engine.callbacks.onMemberAdded(member, Backslashed(member.name), error) && (error < 100 || error > 163)) {
        return 0;
    }
    return error;
}

// Step 2 of an add or freshen: every member of the source, carried over or refreshed.
ZipError CarryOrRefresh(ZipEngine& engine, Rewrite& rewrite, ZipMemberList& members) {
    for (ZipMember& member : members) {
        const std::string diskName = Backslashed(member.name);
        // A member whose name leads outside the tree is carried over without its disk file being
        // opened.
        if (engine.freshening && !ReachesOutside(member.name)) {
            dos::File file;
            dos::Error openError = dos::OpenFile(diskName, dos::Access::kRead, &file);
            // File or path not found, access denied and invalid drive mean there is nothing to
            // refresh from; any other error stops the rewrite.
            if (openError != 0 && openError != 2 && openError != 3 && openError != 5 && openError != 15) {
                return openError;
            }
            // Without the callback nothing is refreshed, unlike in AddNewFiles, where a missing
            // callback means yes.
            if (openError == 0 && engine.callbacks.onBeforeAdd && engine.callbacks.onBeforeAdd(diskName, diskName, member)) {
                const uint64_t position = rewrite.NewArchivePosition();
                // Compression works on a copy, so after an excused failure the member still has
                // the old offset and sizes that CarryOver needs.
                ZipMember refreshed = member;
                ZipError error = ZipCompressMember(engine, refreshed, file);
                file.Close();
                const bool failed = error != 0;
                if ((error = AfterMemberAdded(engine, refreshed, error)) != 0) return error;
                if (!failed) {
                    member = std::move(refreshed);
                    continue;
                }
                // Removes what the failed attempt wrote, then falls through to carrying over the
                // old data.
                if ((error = rewrite.CutBackTo(position)) != 0) return error;
            }
        }
        if (ZipError error = rewrite.CarryOver(member)) return error;
    }
    return 0;
}

// Step 3 of an add: the files the patterns find that are not in the archive yet.
ZipError AddNewFiles(ZipEngine& engine, Rewrite& rewrite, const ZipPatternList& patterns, ZipMemberList& members) {
    std::vector<FoundFile> files;
    if (ZipError error = FindFiles(patterns, files)) return error;
    // The new archive and its ".!!!" source are never added, under whatever name (a hard link,
    // another drive mapping the same directory) the search meets them.
    std::vector<dos::FileIdentity> archiveFiles;
    for (dos::File* open : {&engine.newArchive, &engine.archive}) {
        dos::FileIdentity identity;
        if (open->IsOpen() && open->Identity(&identity) == 0) archiveFiles.push_back(identity);
    }
    std::unordered_set<std::string> present;
    // Holds the names as stored, after stripping, so two files that end up with the same member
    // name are added once.
    for (const ZipMember& member : members) present.insert(ComparableName(member.name));
    for (const FoundFile& found : files) {
        if (std::find(archiveFiles.begin(), archiveFiles.end(), found.identity) != archiveFiles.end()) continue;
        ZipMember member;
        member.name = StrippedName(engine, found.memberName);
        if (present.count(ComparableName(member.name))) continue;

        dos::File file;
        if (dos::Error error = dos::OpenFile(found.path, dos::Access::kRead, &file)) return error;
        uint64_t size = 0;
        if (dos::Error error = file.Size(&size)) return error;
        // The field has 32 bits, so a larger size is shown to the callback as 4294967295 instead
        // of wrapping round.
        member.uncompressedSize = static_cast<uint32_t>(std::min<uint64_t>(size, 0xFFFFFFFFu));
        member.method = MethodForMode(engine.compressionMode);
        if (engine.callbacks.onBeforeAdd && !engine.callbacks.onBeforeAdd(found.path, "", member)) continue;
        if (members.size() >= ZipCurrentWriteLimits().maxMembers) return kZipErrShortWrite;

        const uint64_t position = rewrite.NewArchivePosition();
        ZipError error = ZipCompressMember(engine, member, file);
        member.versionMadeBy = kMadeByUnix20;
        member.commentLength = 0;
        member.comment.clear();
        member.diskNumberStart = 0;
        member.internalAttributes = engine.lastTextFlag;
        // The Unix mode goes in the high half and the DOS attributes in the low one: mode 0644
        // with attribute 0x20 gives 0x81A40020.
        member.externalAttributes = ((kHostRegularFile | found.hostMode) << 16) | found.attributes;
        file.Close();
        const bool failed = error != 0;
        if ((error = AfterMemberAdded(engine, member, error)) != 0) return error;
        if (failed) {
            if ((error = rewrite.CutBackTo(position)) != 0) return error;
            continue;
        }
        // The name is recorded before the move below takes it out of the member. A failed file is
        // not recorded, so a later pattern may try it again.
        present.insert(ComparableName(member.name));
        members.push_back(std::move(member));
    }
    return 0;
}

// Runs one rewrite: start, the body (which writes the members and returns their records), the
// central directory and the finish; any error, a lack of memory included, aborts.
template <typename Body>
ZipError RunRewrite(ZipEngine& engine, Body&& body) {
    Rewrite rewrite(engine);
    // Start undoes its own failures, so there is no Abort here.
    if (ZipError error = rewrite.Start()) return engine.lastError = error;
    ZipError error = 0;
    try {
        // The list the body fills becomes the new central directory, so it must hold exactly the
        // members written.
        ZipMemberList members;
        error = body(rewrite, members);
        if (error == 0) error = rewrite.WriteDirectoryAndEnd(members);
        if (error == 0) error = rewrite.Finish();
    } catch (const std::bad_alloc&) {
        error = kZipErrNotEnoughMemory;
    }
    if (error != 0) rewrite.Abort();
    return engine.lastError = error;
}

}  // namespace

std::string RewriteCopyName(std::string_view archiveName) {
    std::string name(archiveName);
    // Only a dot within the file name starts an extension: "C:\DATA\A.ZIP" gives "C:\DATA\A.!!!",
    // and "C:\V1.0\BOOK" gives "C:\V1.0\BOOK.!!!".
    size_t start = name.find_last_of("\\/:");
    start = start == std::string::npos ? 0 : start + 1;
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot >= start) name.erase(dot);
    return name + ".!!!";
}

bool IsCompleteArchive(std::string_view name) {
    dos::File file;
    if (dos::OpenFile(name, dos::Access::kRead, &file) != 0) return false;
    uint64_t size = 0;
    if (file.Size(&size) != 0 || size < kEndRecordSize) return false;
    // The end record may be followed by a comment of up to 65535 bytes, so it starts within the
    // last 65557 bytes.
    const uint64_t tail = std::min<uint64_t>(size, kEndRecordSize + 0xFFFF);
    std::vector<uint8_t> bytes(static_cast<size_t>(tail));
    if (file.Seek(static_cast<int64_t>(size - tail), dos::SeekFrom::kStart) != 0) return false;
    if (file.ReadExact(bytes.data(), bytes.size()) != 0) return false;
    // Searches backwards from the last place where a whole record fits. With exactly 22 bytes the
    // count starts at 1 and the body runs once, for i = 0.
    for (size_t i = bytes.size() - kEndRecordSize + 1; i-- > 0;) {
        if (std::memcmp(bytes.data() + i, kEndSignature, kSignatureSize) != 0) continue;
        const ZipEndRecord end = LoadEndBody(bytes.data() + i + kSignatureSize);
        const uint64_t recordAt = size - tail + i;
        // The comment must end exactly at the end of the file, which rules out most chance
        // signatures inside a comment or cut-off data.
        if (recordAt + kEndRecordSize + end.commentLength != size) continue;
        // The directory must end where the record begins: offset 1000 and size 92 require the
        // record at 1092.
        if (static_cast<uint64_t>(end.directoryOffset) + end.directorySize != recordAt) continue;
        // An archive without members has no central header whose signature could be checked.
        if (end.entriesTotal == 0) return true;
        uint8_t signature[kSignatureSize];
        return file.Seek(end.directoryOffset, dos::SeekFrom::kStart) == 0 &&
               file.ReadExact(signature, sizeof signature) == 0 &&
               std::memcmp(signature, kCentralSignature, kSignatureSize) == 0;
    }
    return false;
}

ZipError RecoverInterruptedRewrite(std::string_view archiveName, bool* restored) {
    const std::string copy = RewriteCopyName(archiveName);
    if (!FileExists(copy)) return 0;
    // A complete archive means the rewrite got as far as its end record, so the copy is no longer
    // needed. When neither file is complete both are left alone and 0 is returned.
    if (IsCompleteArchive(archiveName)) {
        RemoveFile(copy);
    } else if (IsCompleteArchive(copy)) {
        if (dos::Error error = dos::ReplaceFile(copy, archiveName)) return error;
        // Written only on a restore, so the caller sets it to false beforehand; null is accepted.
        if (restored) *restored = true;
    }
    return 0;
}

bool MayReplaceIncompleteArchive(std::string_view archiveName) {
    ZipEngine probe;
    if (dos::OpenFile(archiveName, dos::Access::kRead, &probe.archive) != 0) return false;
    // Only a plain lack of an end record qualifies; a record that is found, or any other error,
    // answers no. A complete copy also answers no, since the archive can be recovered from it.
    if (LocateEndRecord(probe) != kZipErrNoEndRecord) return false;
    return !IsCompleteArchive(RewriteCopyName(archiveName));
}

void ZipSetSkippedFileReporter(SkippedFileReporter reporter) {
    // An empty reporter brings back the default one.
    Reporter() = reporter ? std::move(reporter) : ReportOnStandardOutput;
}

ZipError ZipAdd(ZipEngine& engine, const ZipPatternList& patterns) {
    ZipSetOption(engine, OptUpdating);
    ZipClearOption(engine, OptDeleting);
    return RunRewrite(engine, [&](Rewrite& rewrite, ZipMemberList& members) -> ZipError {
        if (engine.newArchiveFlag) {
            if (engine.callbacks.onArchiveHeader) engine.callbacks.onArchiveHeader(engine.archiveName, nullptr, 0);
            engine.archiveComment.clear();
        } else {
            // The whole directory is read before the first member is written, and AddNewFiles
            // later compares against the resulting list.
            if (ZipError error = ReadAllMembers(engine, members)) return error;
            if (ZipError error = CarryOrRefresh(engine, rewrite, members)) return error;
        }
        // A freshen ends here, so its patterns are never looked at.
        if (engine.freshening) return 0;
        return AddNewFiles(engine, rewrite, patterns, members);
    });
}

ZipError ZipFreshen(ZipEngine& engine) {
    engine.freshening = true;
    // The result is taken from lastError, which RunRewrite sets on every return.
    ZipAdd(engine, {});
    engine.freshening = false;
    return engine.lastError;
}

ZipError ZipDelete(ZipEngine& engine, const ZipPatternList& patterns) {
    ZipSetOption(engine, OptDeleting);
    ZipClearOption(engine, OptUpdating);
    return RunRewrite(engine, [&](Rewrite& rewrite, ZipMemberList& kept) -> ZipError {
        ZipMemberList members;
        if (ZipError error = ReadAllMembers(engine, members)) return error;
        for (ZipMember& member : members) {
            // An empty pattern list matches every name, so it deletes all members and leaves only
            // an end record with the archive's comment.
            if (ZipMatchPatterns(member.name, patterns)) {
                if (engine.callbacks.onMemberStart) engine.callbacks.onMemberStart(1, member.name);
                continue;
            }
            if (ZipError error = rewrite.CarryOver(member)) return error;
            // Moved only after CarryOver has stored the new offset in the record.
            kept.push_back(std::move(member));
        }
        return 0;
    });
}

}  // namespace zip
