// The page's clipboard: a code is handed to the share sheet on a touch device that has one (it
// offers copying too), else to the clipboard; reading asks the clipboard and, where the browser
// will not give it, the player in a text prompt (a phone's paste works there).
#pragma once

#include <string>
#include <utility>

#include "engine/Services.h"

namespace engine::backend::web {

class WebClipboard : public IClipboard {
public:
    // `question` is what the prompt asks for.
    explicit WebClipboard(std::string question) : question_(std::move(question)) {}
    bool Put(const std::string& text) override;
    void Ask() override;
    bool TakeText(std::string& out) override;

private:
    std::string question_;
};

}  // namespace engine::backend::web
