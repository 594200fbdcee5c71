#include "rules/AI.h"

#include <cassert>

#include "engine/CShogiEngine.h"

namespace PirotanShogi {

AI::~AI() {
    CancelThinking();
}

void AI::Initialize(int level_, bool isSente_, bool resume) {
    (void)resume;
    level = level_;
    isSente = isSente_;
}

bool AI::Think(std::vector<Point>& moves) {
    StartThinking();
    return TakeAnswer(moves);
}

void AI::StartThinking(int depth) {
    CancelThinking();
    ShogiEngine::CShogiEngine& engine = ShogiEngine::CShogiEngine::GetInstance();
    // The facade's own position follows the game as before (its side to move, the moves
    // applied); the worker searches a copy of the game, read here on the main thread with
    // the depth.
    ShogiEngine::GameSearch search;
    m_replayed = engine.CommandPosition() && search.SetUp(engine.Game());
    assert(m_replayed && "engine could not replay its own move list");
    m_thinking = true;
    m_stop = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = !m_replayed;
        m_answer = ShogiEngine::SearchOutcome();
    }
    if (!m_replayed) {
        return;
    }
    if (depth < 1 && ShogiEngine::IsStrongLevel(engine.level)) {
        if (!m_strong) {
            m_strong = std::make_unique<ShogiEngine::StrongSearch>();
        }
        if (!m_strong->SetUp(engine.Game())) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
            m_replayed = false;
            return;
        }
        ShogiEngine::StrongLimits limits = ShogiEngine::StrongLimitsOf(engine.level);
        limits.stop = &m_stop;
        m_worker = std::thread([this, limits]() {
            const ShogiEngine::SearchOutcome outcome = m_strong->Run(limits);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_answer = outcome;
                m_done = true;
            }
            m_answered.notify_all();
        });
        return;
    }
    if (depth < 1) {
        depth = engine.maxDepth;
    }
    m_worker = std::thread([this, search, depth]() mutable {
        const ShogiEngine::SearchOutcome outcome = search.Run(depth, &m_stop);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_answer = outcome;
            m_done = true;
        }
        m_answered.notify_all();
    });
}

bool AI::IsAnswerReady() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_done;
}

bool AI::WaitForAnswer(Clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_answered.wait_until(lock, deadline, [this] { return m_done; });
}

void AI::WaitForAnswer() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_answered.wait(lock, [this] { return m_done; });
}

ShogiEngine::SearchOutcome AI::Collect() {
    if (!m_thinking) {
        StartThinking();
    }
    WaitForAnswer();
    Join();
    m_thinking = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_outcome = m_answer;
    }
    return m_outcome;
}

bool AI::TakeAnswer(std::vector<Point>& moves) {
    Collect();
    if (!m_replayed) {
        return false;
    }
    ShogiEngine::CShogiEngine& engine = ShogiEngine::CShogiEngine::GetInstance();
    engine.TakeOutcome(m_outcome);
    if (!m_outcome.found) {
        return false;
    }
    const ShogiEngine::Te& te = m_outcome.best;
    moves.push_back(te.utu != 0 ? Point::None() : Point::FromEngineSquare(te.from));
    moves.push_back(Point::FromEngineSquare(te.to));
    return true;
}

void AI::CancelThinking() {
    m_stop = true;
    Join();
    m_thinking = false;
    m_stop = false;
}

void AI::Join() {
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

} // namespace PirotanShogi
