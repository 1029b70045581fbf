#pragma once

#include <initializer_list>
#include <string>

#include "platform/sdl/GlApi.h"

namespace platform {

// A linked vertex + fragment program. A compile or link failure is logged with the driver's text
// and leaves the program empty (drawing with it draws nothing).
class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    // Each stage compiled from its parts in order, as one text (a shared version line and shared
    // functions ahead of a stage's own text).
    bool Build(const std::string& name, std::initializer_list<const char*> vertexParts,
               std::initializer_list<const char*> fragmentParts);
    bool Valid() const { return program_ != 0; }
    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    // Deletes the program (its context must be current).
    void Destroy();
    // Lets go of the program without a GL call, for when its context is already gone.
    void Forget() { program_ = 0; }

private:
    GLuint program_ = 0;
};

}  // namespace platform
