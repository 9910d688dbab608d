// The order in which the parts of a screen are drawn. Screens register their draws; the mode calls Draw once a frame,
// from its place in the render order, and Clear when its screens change. Main thread only.
#pragma once

#include <functional>
#include <vector>

class LayoutLayerMgr {
public:
    /// From the top down.
    enum Layer : int {
        kVSStart,
        kTimer,
        kTop,
        kFade1,
        kCoin,
        kFade2,
        kUser1,
        kUser2,
        k3D,
        kUser3,
        kUser4,
        kBG,
    };

    static constexpr size_t kMaxDraws = 32;

    static LayoutLayerMgr& GetInstance();

    /// Within a layer, later draws lie on top; what is no layer counts as the nearest one. False when it is full.
    /// A draw must be taken out before what it draws is destroyed. The menu script's marks are 1 to 4.
    bool Regist(std::function<void()> draw, int layer, int mark = 0);
    void Unregist(int mark);
    void Clear() { m_entries.clear(); }
    /// How many draws are registered under `mark`, or under any mark when it is negative.
    std::size_t Count(int mark = -1) const;

    /// The draws must not change the list.
    void Draw() const;

private:
    struct Entry {
        std::function<void()> draw;
        int layer;
        int mark;
    };

    std::vector<Entry> m_entries;  ///< In drawing order.
};
