#pragma once

// Flushing several files that were just written with as few commits of the
// file system's journal as it allows. Each flush (fsync) commits the journal
// when the file's new blocks are not committed yet; blocks are given to a
// file only when it is written out. Writing out every file of a batch before
// the first is flushed puts all their blocks into that first commit, so the
// flushes of the others only wait for their writes: one commit for the
// batch instead of one per file.
//
//   for each file: write it, StartWriteOut(fd)
//   for each file: fsync(fd)           every file is on the disk when it returns
//
// The flushes are made all the same: on any file system each file is on the
// disk when its flush returns.

namespace Platform::Storage {

// Starts writing the file's dirty pages out without waiting for them. Only a
// hint for the flush that follows: a file system that does not take it is
// flushed as before, so a failure is ignored.
void StartWriteOut(int fd) noexcept;

} // namespace Platform::Storage
