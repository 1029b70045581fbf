/*
 * Turns GLSL text into a linked program and owns its GL handle. Build compiles both stages through
 * Compile, which adapts the version line, then links them and stores the handle only once linking
 * succeeds. Failures are logged with the text InfoLog fetches, and the shader or program that
 * failed is deleted. A GL context must be current throughout.
 */
#include "platform/sdl/GlShader.h"

#include <string_view>
#include <vector>

#include "engine/Log.h"

namespace platform {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed char, so an empty log still reads as a terminated string.
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, text.data())
              : glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

// The programs are written once, starting with the desktop's version line; a GL ES context
// compiles the same text under its own version line.
std::string WithThisGlVersion(std::string_view text) {
    // Only this prefix is replaced; the newline after it stays, keeping the next line separate.
    constexpr std::string_view desktop = "#version 330 core";
    if (!kGlEs || !text.starts_with(desktop)) return std::string(text);
    return std::string(kGlslVersionLine) + std::string(text.substr(desktop.size()));
}

GLuint Compile(const std::string& name, GLenum stage, std::initializer_list<const char*> parts) {
    GLuint shader = glCreateShader(stage);
    // Must outlive the glShaderSource call, since texts points into it. Only the first part can
    // hold the version line, so the others pass unchanged.
    const std::string first = parts.size() > 0 ? WithThisGlVersion(*parts.begin()) : std::string();
    std::vector<const char*> texts(parts.begin(), parts.end());
    if (!texts.empty()) texts.front() = first.c_str();
    glShaderSource(shader, static_cast<GLsizei>(texts.size()), texts.data(), nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    engine::Log::Error("shader '" + name + "' does not compile: " + InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlShader::~GlShader() { Destroy(); }

void GlShader::Destroy() {
    if (program_) glDeleteProgram(program_);
    // Zeroed so that a second Destroy, such as the destructor's, makes no GL call.
    program_ = 0;
}

bool GlShader::Build(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    return Build(name, {vertexSource}, {fragmentSource});
}

bool GlShader::Build(const std::string& name, std::initializer_list<const char*> vertexParts,
                     std::initializer_list<const char*> fragmentParts) {
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexParts);
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentParts);
    // Checked after both compiles, so errors in both stages are logged in one run.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        engine::Log::Error("shader '" + name + "' does not link: " + InfoLog(program, true));
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    return true;
}

}  // namespace platform
