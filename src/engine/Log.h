#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Singleton.h"

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

std::string_view LogLevelName(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

// Keeps every line in memory; tests read it.
class MemoryLogSink final : public LogSink {
public:
    struct Entry {
        LogLevel level;
        std::string message;
    };
    void Write(LogLevel level, std::string_view message) override;
    const std::vector<Entry>& Entries() const { return entries_; }
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    size_t Count(std::string_view text) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
};

// Appends "LEVEL message" lines to a file, flushed per line so a crash keeps the last words.
class FileLogSink final : public LogSink {
public:
    explicit FileLogSink(const std::string& path);
    ~FileLogSink() override;
    FileLogSink(const FileLogSink&) = delete;
    FileLogSink& operator=(const FileLogSink&) = delete;
    bool IsOpen() const { return file_ != nullptr; }
    void Write(LogLevel level, std::string_view message) override;

private:
    std::FILE* file_ = nullptr;
};

// Writes warnings and errors (or every level at or above a minimum) to stderr.
class StderrLogSink final : public LogSink {
public:
    explicit StderrLogSink(LogLevel minimum = LogLevel::Warning) : minimum_(minimum) {}
    void Write(LogLevel level, std::string_view message) override;

private:
    LogLevel minimum_;
};

class Log : public Singleton<Log> {
public:
    static void Debug(std::string_view message) { Instance().Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Instance().Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Instance().Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Instance().Write(LogLevel::Error, message); }

    void Write(LogLevel level, std::string_view message);
    void AddSink(std::shared_ptr<LogSink> sink);
    void RemoveSink(const std::shared_ptr<LogSink>& sink);
    void ClearSinks() { sinks_.clear(); }
    // Whether a line would go anywhere: callers may skip building one that would not.
    bool HasSinks() const { return !sinks_.empty(); }

    // Convenience for tests: attaches a fresh memory sink and returns it.
    std::shared_ptr<MemoryLogSink> Capture();

private:
    std::vector<std::shared_ptr<LogSink>> sinks_;
};

}  // namespace engine
