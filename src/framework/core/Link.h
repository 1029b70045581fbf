#pragma once

#include <memory>
#include <utility>

#include "engine/Singleton.h"

namespace framework {

// How a folder asks a question of a folder above it, or of code a test replaces: the asking
// folder declares an interface of answers with a static MakeDefault() (its own neutral answers),
// and whoever knows better installs real ones at start-up. Notifications go on the bus instead.
//
//     class CityScene { public: static std::unique_ptr<CityScene> MakeDefault(); ... };
//     using CityLink = framework::Link<CityScene>;
//     CityLink::Instance().Get().WorldRoot();
//     CityLink::Instance().Install(std::make_unique<FakeCity>());   // a test's stand-in
template <class Answers>
class Link : public engine::Singleton<Link<Answers>> {
public:
    Link() : answers_(Answers::MakeDefault()) {}

    Answers& Get() const { return *answers_; }
    // Installing nothing goes back to the defaults.
    void Install(std::unique_ptr<Answers> answers) {
        answers_ = answers ? std::move(answers) : Answers::MakeDefault();
    }

private:
    std::unique_ptr<Answers> answers_;
};

}  // namespace framework
