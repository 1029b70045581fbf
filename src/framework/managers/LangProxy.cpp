#include "framework/managers/LangProxy.h"

#include <utility>

#include "engine/Log.h"
#include "engine/scene/Node.h"
#include "engine/template/ComponentRegistry.h"
#include "framework/bus/Send.h"
#include "framework/data/RefLanguage.h"
#include "framework/settings/LanguageMgr.h"

namespace framework {

void LangProxy::RegisterType() {
    engine::ComponentRegistry::Instance().Register<LangProxy>("LangProxy").Field("key", &LangProxy::key);
}

LangProxy::~LangProxy() {
    // A proxy set up on a node that never woke gets no OnDestroy; this is its last chance.
    StopListening();
}

void LangProxy::SetData(std::string_view textKey, FormatArgs args) {
    key = std::string(textKey);
    args_ = std::move(args);
    if (isInit_) {
        Show();
    } else {
        SetUp();
    }
}

void LangProxy::Awake() {
    if (!isInit_) SetUp();
}

void LangProxy::OnDestroy() { StopListening(); }

void LangProxy::SetUp() {
    engine::ui::Text* text = node().GetComponent<engine::ui::Text>();
    if (!text) {
        engine::Log::Error("LangProxy: no Text on " + node().FullPath() + " to show \"" + key + "\"");
        return;
    }
    text_ = engine::ComponentRef<engine::ui::Text>(text);
    if (key.empty()) key = text->text;
    // The same label reads longer in some languages than in others: it shrinks to its rect.
    text->bestFit = true;
    isInit_ = true;
    Show();
    Send::RegisterMsg(SendType::LangChange, Handler(this, &LangProxy::OnLangChange));
    listening_ = true;
}

void LangProxy::Show() {
    engine::ui::Text* text = text_.Get();
    if (!text) return;
    text->text = args_.empty() ? RefLanguage::GetValue(key) : RefLanguage::GetValueParam(key, args_);
}

void LangProxy::OnLangChange(const MsgArgs&) {
    if (IsDestroying()) return;
    Show();
}

void LangProxy::StopListening() {
    if (!listening_) return;
    listening_ = false;
    // At teardown the bus may be gone already; then there is nothing left to call us.
    if (Send::Exists()) Send::UnregisterAllOf(this);
}

}  // namespace framework
