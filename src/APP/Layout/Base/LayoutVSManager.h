// The message that slides in over menus and races alike when another cabinet challenges this one. A terminal never
// shows it. Main thread only; without an instance, every call logs that and does nothing.
#pragma once

class LayoutVSManager {
public:
    LayoutVSManager() = delete;

    static bool Initialize();
    static void Finalize();

    /// Starts loading the movie, which then stays for good.
    static void CreateFlash();

    /// Once a frame each; Draw between the renderer's BeginFrame and end.
    static void update();
    static void Draw();

    /// A request waits until the movie is there. One is served in a frame, and "in" first.
    static void RequestIn();
    static void RequestOut();
    /// True also without a movie.
    static bool IsInEnd();
    static bool IsOutEnd();

    static void SetDrawEnable(bool enable);
    /// Takes the message away without its animation.
    static void Reset();
};
