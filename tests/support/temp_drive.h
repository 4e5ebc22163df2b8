// Temporary DOS drives for tests: each letter maps to a fresh host directory under the
// system's temporary directory, VARNO_DRIVES names them, and the DOS namespace is re-read.
// Everything is removed again (read-only files and directories included) when the object goes.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/dos/dos.h"

namespace varno_test {

class TempDrives {
public:
    // letters: the drives to create, e.g. "C" or "CD".
    explicit TempDrives(const std::string& letters = "C") {
        std::string tmpl = (std::filesystem::temp_directory_path() / "varno-test-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        root_ = tmpl;
        std::string map;
        for (char letter : letters) {
            std::string dir = root_ + "/drive_" + static_cast<char>(std::tolower(letter));
            std::filesystem::create_directory(dir);
            hosts_[static_cast<char>(std::toupper(letter))] = dir;
            if (!map.empty()) map += ';';
            map += std::string(1, static_cast<char>(std::toupper(letter))) + "=" + dir;
        }
        const char* old = std::getenv("VARNO_DRIVES");
        hadOld_ = old != nullptr;
        if (old) oldDrives_ = old;
        setenv("VARNO_DRIVES", map.c_str(), 1);
        std::error_code ec;
        oldCwd_ = std::filesystem::current_path(ec).string();
        std::filesystem::current_path(hosts_.begin()->second);
        dos::ResetNamespace();
    }

    ~TempDrives() {
        std::error_code ec;
        if (!oldCwd_.empty()) std::filesystem::current_path(oldCwd_, ec);
        if (hadOld_) setenv("VARNO_DRIVES", oldDrives_.c_str(), 1);
        else unsetenv("VARNO_DRIVES");
        dos::ResetNamespace();
        MakeWritable(root_);
        std::filesystem::remove_all(root_, ec);
    }

    TempDrives(const TempDrives&) = delete;
    TempDrives& operator=(const TempDrives&) = delete;

    // The host directory of a drive letter.
    const std::string& Host(char letter = 'C') const {
        return hosts_.at(static_cast<char>(std::toupper(letter)));
    }
    // The host directory that holds all drives (for files the test keeps outside them).
    const std::string& Root() const { return root_; }

private:
    static void MakeWritable(const std::string& dir) {
        std::error_code ec;
        chmod(dir.c_str(), 0700);
        for (auto it = std::filesystem::recursive_directory_iterator(
                 dir, std::filesystem::directory_options::skip_permission_denied, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (ec) break;
            if (it->is_symlink(ec)) continue;
            chmod(it->path().c_str(), it->is_directory(ec) ? 0700 : 0600);
        }
    }

    std::string root_;
    std::map<char, std::string> hosts_;
    std::string oldDrives_;
    bool hadOld_ = false;
    std::string oldCwd_;
};

}  // namespace varno_test
