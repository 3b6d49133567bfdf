#pragma once
// A temporary folder name of its own for each test: the process number and
// a count, so tests that run side by side in several processes never share
// one (object addresses can be alike across processes).

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

inline std::filesystem::path uniqueTempDir(const std::string &prefix)
{
    static std::atomic<unsigned> count{0};
    return std::filesystem::temp_directory_path() /
           (prefix + std::to_string(::getpid()) + "_" + std::to_string(++count));
}
