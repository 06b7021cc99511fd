#pragma once

namespace platform {

// How the program reaches one Interface to the outside. Three places answer, the first filled one wins:
// the object of the newest Scope still in force (a test's double, a front end's own object), the default
// that the program sets up at start, and the seam's fallback. Each seam defines its fallback beside its
// interface: Seam<Interface>::Fallback.
template <class Interface>
class Seam {
public:
    Seam() = delete;

    static Interface& Get() {
        if (top_ != nullptr) return top_->object_;
        if (default_ != nullptr) return *default_;
        return Fallback();
    }

    // The program's own object; null leaves the fallback.
    static void SetDefault(Interface* object) { default_ = object; }

    // Whether a scope is in force.
    static bool Installed() { return top_ != nullptr; }

    // Installs an object for its lifetime. When it ends, the object installed before it answers again:
    // code that installs its own object for a while never drops the one of the code around it. Scopes may
    // end in any order.
    class Scope {
    public:
        explicit Scope(Interface& object) : object_(object), below_(top_) { top_ = this; }
        ~Scope() {
            Scope** link = &top_;
            while (*link != this) link = &(*link)->below_;
            *link = below_;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        friend class Seam;
        Interface& object_;
        Scope* below_;
    };

private:
    static Interface& Fallback();

    static inline Interface* default_ = nullptr;
    static inline Scope* top_ = nullptr;
};

}  // namespace platform
