#pragma once
// A small, real file system for tests of a full disk: a tmpfs of a given size mounted over a folder, in a mount
// namespace of this process's own, so nothing outside the test sees it. Needs the right to mount (root, or a
// user namespace); Mounted() is false where that is not given, and the test skips.

#include <string>

namespace tribolog::test {

class SmallDisk {
public:
    SmallDisk(const std::string& folder, unsigned long long bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool Mounted() const { return mounted_; }
    // Fills the disk up to `leave` bytes of free space with a file of its own; Free() hands it back.
    void Fill(unsigned long long leave);
    void Free();

private:
    std::string folder_;
    bool mounted_ = false;
};

}  // namespace tribolog::test
