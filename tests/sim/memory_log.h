// The simulator's log written to memory, for tests that read it back.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "sim_log.h"

namespace testing_support {

class MemoryLog {
  public:
    MemoryLog() : file_(open_memstream(&buffer_, &size_)), log_(file_) {}
    ~MemoryLog() {
        std::fclose(file_);
        std::free(buffer_);
    }
    MemoryLog(const MemoryLog&) = delete;
    MemoryLog& operator=(const MemoryLog&) = delete;

    sim::SimLog& log() { return log_; }
    std::string text() {
        std::fflush(file_);
        return std::string(buffer_, size_);
    }

  private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
    sim::SimLog log_;
};

}  // namespace testing_support
