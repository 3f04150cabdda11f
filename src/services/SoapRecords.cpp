#include "services/SoapClient.h"

namespace Soap {

namespace {

// Collects the owned parts of a record: arrays first, then records.
class TakeVisitor : public PropertyVisitor
{
public:
    explicit TakeVisitor(std::vector<std::shared_ptr<TRemotable>> &out) : m_out(out) {}
    bool arrays = true;
    void visit(const char *, Prop<QString> &, int) override {}
    void visit(const char *, Prop<int> &, int) override {}
    void visit(const char *, Prop<bool> &, int) override {}
    void visit(const char *, Prop<QVariant> &, int) override {}
    void visit(const char *, Prop<QStringList> &, int) override {}
    void visit(const char *, RecordSlot &p, int) override
    {
        if (!arrays)
            p.take(m_out);
    }
    void visit(const char *, ArraySlot &p, int) override
    {
        if (arrays)
            p.take(m_out);
    }

private:
    std::vector<std::shared_ptr<TRemotable>> &m_out;
};

// The parts still to be freed by the outermost destroyer on this thread, the
// next one last; null when no destroyer runs.
thread_local std::vector<std::shared_ptr<TRemotable>> *t_pending = nullptr;

} // namespace

void TRemotable::releaseOwned()
{
    std::vector<std::shared_ptr<TRemotable>> parts;
    TakeVisitor v(parts);
    properties(v);
    v.arrays = false;
    properties(v);
    if (t_pending) {
        // A part being freed: its own parts go next, before the parts queued earlier.
        t_pending->insert(t_pending->end(), std::make_move_iterator(parts.rbegin()),
                          std::make_move_iterator(parts.rend()));
        return;
    }
    std::vector<std::shared_ptr<TRemotable>> pending(std::make_move_iterator(parts.rbegin()),
                                                     std::make_move_iterator(parts.rend()));
    t_pending = &pending;
    while (!pending.empty()) {
        std::shared_ptr<TRemotable> part = std::move(pending.back());
        pending.pop_back();
        part.reset();
    }
    t_pending = nullptr;
}

} // namespace Soap
