/*
 * Hands each log message to the attached sinks in the order they were added. The sinks keep it in
 * memory for searching, append it to a file or print it to stderr. Log shares ownership of them,
 * and a message written while none is attached is lost.
 */
#include "engine/Log.h"

#include <algorithm>

namespace engine {

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "DEBUG";
        case LogLevel::Info: return "INFO";
        case LogLevel::Warning: return "WARNING";
        case LogLevel::Error: return "ERROR";
    }
    return "?";
}

void MemoryLogSink::Write(LogLevel level, std::string_view message) {
    entries_.push_back({level, std::string(message)});
}

bool MemoryLogSink::Contains(std::string_view text) const { return Count(text) > 0; }

bool MemoryLogSink::Contains(LogLevel level, std::string_view text) const {
    // Level and text must match in the same entry; an empty text matches any message of that
    // level.
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
    });
}

size_t MemoryLogSink::Count(std::string_view text) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.message.find(text) != std::string::npos;
    }));
}

// A failed open leaves file_ null, which turns Write into a no-op.
FileLogSink::FileLogSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileLogSink::~FileLogSink() {
    if (file_) std::fclose(file_);
}

void FileLogSink::Write(LogLevel level, std::string_view message) {
    if (!file_) return;
    const auto name = LogLevelName(level);
    // The explicit lengths are needed because a string_view need not end in a null character.
    std::fprintf(file_, "%.*s %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(message.size()), message.data());
    std::fflush(file_);
}

void StderrLogSink::Write(LogLevel level, std::string_view message) {
    // Relies on the LogLevel values rising with severity.
    if (level < minimum_) return;
    const auto name = LogLevelName(level);
    std::fprintf(stderr, "%.*s %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(message.size()), message.data());
}

void Log::Write(LogLevel level, std::string_view message) {
    // A sink may add or remove sinks while writing; iterate over a copy of the list.
    const auto sinks = sinks_;
    // The copied pointers also keep a sink that removes itself alive until its Write returns.
    for (const auto& sink : sinks) sink->Write(level, message);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    // Null is dropped here, so Write can call each sink unchecked.
    if (sink) sinks_.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    // Removes every occurrence if the sink was added twice.
    sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

std::shared_ptr<MemoryLogSink> Log::Capture() {
    auto sink = std::make_shared<MemoryLogSink>();
    AddSink(sink);
    return sink;
}

}  // namespace engine
