#pragma once
// A server of the engine (physics, user interface, rendering, audio) that the frame loop calls
// at its fixed points.

namespace tw {

class Input;

/// The frame loop's hooks for a server; each one does nothing unless overridden.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    /// Before the frame's input is settled: a window feeds the events it received here.
    virtual void PollInput(Input& /*input*/) {}
    /// After input is read, before any fixed step or update (the UI takes its taps here).
    virtual void BeginFrame() {}
    /// After the fixed updates of one fixed step (physics steps and reports its contacts here).
    virtual void FixedStep() {}
    /// After the after-frame updates: draw and play what the scene now holds.
    virtual void EndFrame() {}
};

}  // namespace tw
