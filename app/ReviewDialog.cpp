// The "rate this game" dialog as the review service.
#include "app/ReviewDialog.h"

#include "app/Game.h"

namespace app {

namespace {

// Serves the engine's review interface with a popup of the scene: the request is finished when it
// is returned, while the launch returns an operation that stays open until a button is clicked.
// The click handlers share ownership of that operation, so it lives on even if the caller drops
// its copy. The engine is held by reference and must outlive this object.
class DialogReview : public engine::IReview {
public:
    explicit DialogReview(engine::Engine& e) : engine_(e) {}

    std::shared_ptr<engine::AsyncOp> RequestReviewFlow() override {
        auto op = std::make_shared<engine::AsyncOp>();
        op->done = true;
        op->result = "eyelet-review";
        return op;
    }

    std::shared_ptr<engine::AsyncOp> LaunchReviewFlow(const std::string&) override {
        auto op = std::make_shared<engine::AsyncOp>();
        engine::GameObject* popup = engine_.scene.Find("reviewPopup");
        if (!popup) {
            // Without a popup nobody could answer, so the operation is finished at once and a
            // caller waiting on done is not held up.
            op->done = true;
            return op;
        }
        popup->SetActive(true);
        if (auto* p = popup->Get<engine::Panel>()) p->alpha = 1;
        auto answer = [popup, op](bool rated) {
            popup->SetActive(false);
            // The result is written before done, so whoever polls done finds the answer already
            // there.
            op->result = rated ? "rated" : "later";
            op->done = true;
        };
        for (const char* name : {"btnRateYes", "btnRateLater"}) {
            engine::GameObject* b = FindControl(engine_.scene, name);
            if (!b) continue;
            const bool rated = std::string(name) == "btnRateYes";
            // Assigned anew at each launch, so a click answers this launch's operation and not one
            // already finished.
            b->Get<engine::Button>()->onClick = [answer, rated] { answer(rated); };
        }
        return op;
    }

private:
    engine::Engine& engine_;
};

}  // namespace

std::unique_ptr<engine::IReview> MakeDialogReview(engine::Engine& engine) {
    return std::make_unique<DialogReview>(engine);
}

}  // namespace app
