#pragma once
// The connectivity watcher: on returning to the app, or when it gains focus, a blocking
// no-connection overlay shows while the device cannot reach the internet. Its connect button asks
// the app's connectivity plug-in to restore the connection and polls once a second until the
// internet is back. One persistent instance.

#include "engine/core/class_wide.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace trailshot {

inline constexpr const char* kConnectivityPlugin = "com.quarnix.tool.GameNetwork";

class LostConnect : public engine::ComponentOf<LostConnect> {
public:
    static inline engine::WorldValue<bool> isBegin{false};  // an instance already exists
    static constexpr float kPollSeconds = 1;

    engine::Ref<engine::Object> lost;  // the no-connection overlay, authored hidden

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The connect button.
    void Connect();
    // The poll: hides the overlay and stops once the internet is reachable.
    void CheckAgain();

    void OnApplicationPause(bool paused);
    void OnApplicationFocus(bool focused);
    bool Showing() const { return lost && lost->ActiveSelf(); }

private:
    bool Reachable() const;
    void Check();

    bool owner_ = false;
};

}  // namespace trailshot
