#ifndef LAZYWINDOW_H
#define LAZYWINDOW_H

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Owner of a window that is built the first time it is used, not at start-up.
// operator-> and get() build it and then run its one-time set-up steps (texts, hide,
// connections) in the order they were registered; the bool test only says whether it
// has been built, so "if (w && w->isVisible())" never builds a window.
template <typename T>
class LazyWindow
{
public:
    using Step = std::function<void(T *)>;

    LazyWindow() = default;
    LazyWindow(const LazyWindow &) = delete;
    LazyWindow &operator=(const LazyWindow &) = delete;

    // Adds a set-up step; on a window that already exists it runs at once.
    void afterBuild(Step step)
    {
        if (object)
            step(object.get());
        else
            steps.push_back(std::move(step));
    }

    T *get()
    {
        if (!object) {
            object = std::make_unique<T>();
            // Steps may use this owner again; the window exists by then.
            const std::vector<Step> pending = std::move(steps);
            steps.clear();
            for (const Step &step : pending)
                step(object.get());
        }
        return object.get();
    }

    // The window if it has been built, else null; never builds it.
    T *built() const { return object.get(); }

    T *operator->() { return get(); }
    T &operator*() { return *get(); }
    explicit operator bool() const { return object != nullptr; }

private:
    std::unique_ptr<T> object;
    std::vector<Step> steps;
};

#endif // LAZYWINDOW_H
