// The base library's notion of a running program, for programs that bring no framework of their own.
#pragma once

namespace VXL {

class Application {
public:
    /// The first object that is constructed becomes the process's instance.
    Application() {
        if (s_pInstance == nullptr) {
            s_pInstance = this;
        }
    }
    virtual ~Application() {
        if (s_pInstance == this) {
            s_pInstance = nullptr;
        }
    }
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* GetInstance() { return s_pInstance; }

    virtual bool IsRunning() const { return m_bRunning; }
    virtual void Stop() { m_bRunning = false; }
    virtual int GetExitCode() const { return 0; }

private:
    static inline Application* s_pInstance = nullptr;

    bool m_bRunning = true;
};

}  // namespace VXL
