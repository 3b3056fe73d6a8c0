// Small file operations of the preferences file, with their failures as text.
#pragma once

#include <string>

namespace eng::fileops {

// strerror's text of an errno value.
std::string Reason(int err);
// A new file for this user alone. A name that is already there, a symbolic link included, is
// never opened.
int CreateNew(const std::string& path);
// Writes all of `data` to `fd`, flushes it to the disk and closes it: empty, or why it failed.
std::string WriteAndClose(int fd, const std::string& data);
// A rename is on the disk once its folder is.
void SyncFolder(const std::string& dir);
// What an open file holds, when it is a regular file of at most `limit` bytes.
enum class ReadResult { Whole, TooLarge, NotAFile, Failed };
ReadResult ReadAtMost(int fd, size_t limit, std::string& text, std::string& error);

}  // namespace eng::fileops
