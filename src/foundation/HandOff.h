#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

// The maker of a hand-off gave up: the values it would have made never come.
class HandOffCancelled : public std::exception
{
public:
    const char *what() const noexcept override { return "hand-off cancelled"; }
};

// Values made on one thread and used, in the order made, on another: a long
// list read from the database while a second thread lays it out.  They cross
// a chunk at a time, so neither side waits on the lock for each value.  A
// value stays where it was put until the user has taken at least a chunk of
// values after it, so the user may keep pointers to the last few it has seen;
// then its chunk goes back to the maker, which fills it again, so a long list
// runs through the same few chunks of memory instead of ever fresh pages.
template <class T>
class HandOff
{
public:
    explicit HandOff(std::size_t chunk = 256) : m_chunk(chunk ? chunk : 1) { m_filling.reserve(m_chunk); }
    HandOff(const HandOff &) = delete;
    HandOff &operator=(const HandOff &) = delete;

    // The maker's side.

    // Keeps `value` and gives back where it lies; nullptr, with the value
    // dropped, once the user has stopped.
    const T *put(T &&value)
    {
        if (m_stopped.load(std::memory_order_acquire))
            return nullptr;
        // A chunk given back still holds its old values: they are replaced
        // here, on the maker's thread, whose memory they came from.
        if (m_filled < m_filling.size())
            m_filling[m_filled] = std::move(value);
        else
            m_filling.push_back(std::move(value));
        const T *kept = &m_filling[m_filled++];
        if (m_filled == m_chunk)
            handOver(false);
        return kept;
    }
    // No more values: the user's next() ends after the last one.
    void close() { handOver(true); }
    // The maker failed: the user's next() throws HandOffCancelled, so what it
    // was making of the values is abandoned rather than finished short.
    void cancel()
    {
        {
            std::lock_guard lock(m_lock);
            m_cancelled = true;
        }
        m_wake.notify_all();
    }
    // True once the user has stopped.
    bool stopped() const { return m_stopped.load(std::memory_order_acquire); }

    // The user's side.

    // The next value, waiting for it; nullptr after the last one.
    const T *next()
    {
        while (m_taken.empty() || m_index == m_taken.back().size()) {
            std::unique_lock lock(m_lock);
            m_wake.wait(lock, [this] { return m_cancelled || !m_ready.empty() || m_closed; });
            if (m_cancelled)
                throw HandOffCancelled();
            if (m_ready.empty())
                return nullptr;
            // The chunk before the one just finished goes back to the maker.
            if (m_taken.size() == 2) {
                m_free.push_back(std::move(m_taken.front()));
                m_taken.pop_front();
            }
            m_taken.push_back(std::move(m_ready.front()));
            m_ready.pop_front();
            m_index = 0;
        }
        return &m_taken.back()[m_index++];
    }
    // The user wants no more: the maker's put() gives nullptr from now on.
    void stop() { m_stopped.store(true, std::memory_order_release); }

private:
    void handOver(bool last)
    {
        std::vector<T> next;
        {
            std::lock_guard lock(m_lock);
            if (m_filled > 0) {
                // What a chunk given back held beyond the last value put is
                // not the user's to see.
                m_filling.erase(m_filling.begin() + static_cast<std::ptrdiff_t>(m_filled), m_filling.end());
                m_ready.push_back(std::move(m_filling));
            }
            m_closed = m_closed || last;
            if (!m_free.empty()) {
                next = std::move(m_free.back());
                m_free.pop_back();
            }
        }
        m_wake.notify_one();
        // A moved-from vector is empty but need not be without its buffer:
        // the next chunk is one given back or a fresh one, so the values
        // handed over keep theirs.
        if (next.empty())
            next.reserve(m_chunk);
        m_filling = std::move(next);
        m_filled = 0;
    }

    const std::size_t m_chunk;
    // The maker's chunk being filled, its first m_filled values put.
    std::vector<T> m_filling;
    std::size_t m_filled = 0;
    // Chunks handed over and not yet taken; guarded by m_lock.  Each side's
    // own members lie on cache lines of their own, so that counting the
    // values put does not make the other side's processor fetch its line
    // again for every value.
    alignas(64) std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::vector<T>> m_ready;
    std::vector<std::vector<T>> m_free; // given back by the user
    bool m_closed = false;
    bool m_cancelled = false;
    // The user's chunks (the last one being read at m_index, and the one
    // before, whose last values the user may still point to).
    alignas(64) std::deque<std::vector<T>> m_taken;
    std::size_t m_index = 0;
    std::atomic<bool> m_stopped{false};
};
