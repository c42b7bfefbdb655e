/*
 * Renders a parsed template tree into text by walking its nodes and evaluating expressions against
 * a stack of frames, the environment's globals and subjects from the model. One Renderer serves
 * one render. It holds the output buffer, the frame stack, the macro definitions and imported
 * modules it created, and counters for steps, recursion depth, macro depth and held-back output,
 * all checked against RenderLimits. node() dispatches each statement kind and eval() each
 * expression kind. Macro calls, includes, imports and filter blocks push frames, and most of them
 * render into a side buffer through render_aside. Every failure is a TemplateError carrying the
 * position of the node or expression at fault.
 */
#include "components/mapengine/language/renderer.h"

#include <cmath>
#include <memory>

#include "components/mapengine/language/filters.h"
#include "components/mapengine/language/parser.h"
#include "components/mapengine/language/template_tests.h"

namespace velmora::mapengine {

// The state behind a for loop's loop variable. index0 counts passes from zero, length is the
// number of items left after any loop condition, and items points at that same list so previtem
// and nextitem can read neighbours. last_changed is mutable because loop.changed() updates it
// through the const reference that loop_method receives.
struct LoopState {
    std::int64_t index0 = 0, length = 0;
    const ValueList* items = nullptr;
    mutable Value last_changed = Value::undefined();  // what loop.changed() saw last
};

namespace {

// The attributes of loop, in slot order.
constexpr std::string_view kLoopAttributes[] = {"index",    "index0",   "first", "last",  "length", "revindex",
                                                "revindex0", "previtem", "nextitem", "depth", "depth0"};

// Finds name's slot by a linear scan of kLoopAttributes and returns -1 when name is no loop
// attribute. The result indexes loop_value's switch, so the table and the switch must keep the
// same order.
int loop_slot(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kLoopAttributes); ++i)
        if (kLoopAttributes[i] == name) return static_cast<int>(i);
    return -1;
}

// Derives every loop attribute from index0 and length. With length 3 on the second pass (index0
// 1), index is 2, revindex is 2 and revindex0 is 1, first and last are false, and previtem and
// nextitem are items 0 and 2. Slot 10 (depth0) falls to the default.
Value loop_value(const LoopState& l, int slot) {
    switch (slot) {
        case 0: return Value::integer(l.index0 + 1);
        case 1: return Value::integer(l.index0);
        case 2: return Value::boolean(l.index0 == 0);
        case 3: return Value::boolean(l.index0 + 1 == l.length);
        case 4: return Value::integer(l.length);
        case 5: return Value::integer(l.length - l.index0);
        case 6: return Value::integer(l.length - l.index0 - 1);
        // At either end the neighbour is undefined rather than an error, so templates can test for
        // it.
        case 7: return l.index0 > 0 ? (*l.items)[static_cast<std::size_t>(l.index0 - 1)] : Value::undefined();
        case 8: return l.index0 + 1 < l.length ? (*l.items)[static_cast<std::size_t>(l.index0 + 1)] : Value::undefined();
        case 9: return Value::integer(1);  // loops do not recurse
        default: return Value::integer(0);
    }
}

// Name-based access used when no cached slot applies; false lets the caller decide between
// undefined and an error.
bool loop_attribute(const LoopState& l, std::string_view name, Value& out) {
    const int slot = loop_slot(name);
    if (slot < 0) return false;
    out = loop_value(l, slot);
    return true;
}

// Indexes the table by the enum's value, so the table must follow BinaryOp's declaration order;
// here it only names the operator in error messages.
std::string_view binary_symbol(BinaryOp op) {
    static constexpr std::string_view symbols[] = {"==", "!=", "<", "<=", ">", ">=", "in", "not in",
                                                   "~",  "+",  "-", "*",  "/", "//", "%",  "**"};
    return symbols[static_cast<int>(op)];
}

// As a GrowthBudget the renderer is handed to filters and tests, so growth they report through
// charge_growth counts against this render's limits.
class Renderer final : public GrowthBudget {
public:
    // Starts with one frame, the template's top level; lookup reads frames_.front() as that top
    // frame, so it must stay at the bottom of the stack for the whole render.
    Renderer(Environment& env, RenderLimits limits) : env_(env), limits_(limits) { frames_.emplace_back(); }

    // Renders into out, whose storage is reused; on an error out holds what was written so far.
    void run(const Block& root, std::string& out) {
        // Clears and reserves out, then swaps it into out_ so rendering reuses out's storage; the
        // Restore guard swaps back on return and on a throw, which is why out holds the partial
        // output after an error.
        out.clear();
        out.reserve(1 << 12);
        std::swap(out_, out);
        struct Restore {
            std::string& a;
            std::string& b;
            ~Restore() { std::swap(a, b); }
        } restore{out_, out};
        block(root);
    }

private:
    // The name is a view set from node names or literals, so the text it views must outlive the
    // frame that holds it.
    struct Variable {
        std::string_view name;
        Value value;
    };
    // One scope. vars is searched linearly; subject lets bare names read attributes of the current
    // region or loop item; barrier and macro together decide where lookup stops and which closure
    // it consults next.
    struct Frame {
        std::vector<Variable> vars;
        Subject* subject = nullptr;  // bare names resolve against it
        Subject* object = nullptr;   // the object element regions iterate
        bool barrier = false;        // a macro's frame: callers' names are not visible
        const MacroDefinition* macro = nullptr;  // its macro, whose definition's names are
    };

    // Counts the renderer's own recursion (nodes, expressions, macro calls) against one
    // budget, however blocks, expressions and macros combine.
    struct Depth {
        // Raised on entry to every node, expression and macro call and lowered by the destructor,
        // so the count also unwinds when an error propagates; past kMaxRenderDepth the render
        // stops with an error instead of recursing further.
        Depth(Renderer& r, Position at) : r_(r) {
            if (++r_.depth_ > kMaxRenderDepth)
                throw TemplateError(at, "渲染时模板嵌套超过 " + std::to_string(kMaxRenderDepth) + " 层");
        }
        ~Depth() { --r_.depth_; }
        Renderer& r_;
    };

    // What an import makes: the names the imported template set at its top.
    struct Module final : Subject {
        // module_name is the name the import used; names are copied from the imported template's
        // top frame after it has rendered.
        std::string module_name;
        std::vector<std::pair<std::string_view, Value>> names;
        // First match wins; set_variable keeps names unique within a frame, so each name appears
        // once here anyway.
        bool attribute(std::string_view name, Value& out) override {
            for (const auto& [n, v] : names)
                if (n == name) {
                    out = v;
                    return true;
                }
            return false;
        }
        std::string_view name() override { return module_name; }
        // A module is never an object for element regions and maps no types.
        bool is_object() override { return false; }
        bool mapped_type(std::string_view, Value&) override { return false; }
    };

    // The template an include or import names, found and parsed, and marked as being rendered
    // while the guard lives, so that a template that includes itself is an error.
    struct IncludeGuard {
        // The name expression must evaluate to text. including_ holds every template currently
        // open, so a template reached again through any chain of includes or imports is refused.
        // The name is pushed only after the template was found, so the destructor's pop always
        // matches a push; a constructor that throws runs no destructor.
        IncludeGuard(Renderer& r, const Node& n) : r_(r) {
            const Value v = r.eval(*n.expr);
            if (!v.is(Value::Type::Text)) throw TemplateError(n.at, "模板名应为文本，实际为" + std::string(v.type_name()));
            name = std::string(v.as_text());
            for (const std::string& open : r.including_)
                if (open == name) throw TemplateError(n.at, "模板 '" + name + "' 包含了它自己");
            block = r.env_.template_named(name, n.at);
            if (!block) throw TemplateError(n.at, "没有名为 '" + name + "' 的模板");
            r.including_.push_back(name);
        }
        ~IncludeGuard() { r_.including_.pop_back(); }
        Renderer& r_;
        std::string name;
        const Block* block = nullptr;
    };

    // A growth larger than the whole output limit is refused at once; otherwise its bytes are
    // counted as steps, so building large values also uses up the time budget.
    void charge_growth(std::uint64_t bytes, Position at) override {
        if (bytes > limits_.max_output) throw too_large(at);
        charge(at, bytes);
    }
    // A list becomes text only within the limits: its items may share other lists many
    // times over, so the text can be far larger than the list.
    void charge_text_of(const Value& v, Position at) {
        // Texts and scalars are not charged here, only lists; max_output is passed along to
        // written_size with the list.
        if (v.is(Value::Type::List)) charge_growth(v.written_size(limits_.max_output), at);
    }

    // Work that a single step does in proportion to the size of what it scans or builds.
    void charge(Position at, std::uint64_t units) {
        // Adds units and then one more step, so a scan of n units costs n + 1 steps; comparing two
        // 10-character texts for equality costs 11.
        steps_ += units;
        step(at);
    }
    // The unit of work for charges: characters for texts, items for lists, zero for anything else.
    static std::uint64_t size_of(const Value& v) {
        if (v.is(Value::Type::Text)) return v.as_text().size();
        if (v.is(Value::Type::List)) return v.as_list().size();
        return 0;
    }
    // A computed text or list that could not be written within the output limit is refused.
    const Value& capped(const Value& v, Position at) const {
        // Lists are measured against max_output / sizeof(Value), counting each item as at least
        // one Value's bytes; with max_output 1048576 and sizeof(Value) 32, a list of more than
        // 32768 items is refused.
        if ((v.is(Value::Type::Text) && v.as_text().size() > limits_.max_output) ||
            (v.is(Value::Type::List) && v.as_list().size() > limits_.max_output / sizeof(Value)))
            throw too_large(at);
        return v;
    }

    // Called for every node, loop pass, region item and power iteration; steps_ also absorbs
    // charge()'s units, so max_steps bounds total work and not just the number of nodes.
    void step(Position at) {
        if (++steps_ > limits_.max_steps)
            throw TemplateError(at, "模板运行时间过长（超过 " + std::to_string(limits_.max_steps) + " 步）");
    }
    // Output held by callers of macros counts too.
    void check_output(Position at) {
        // held_output_ counts text set aside by render_aside, so output spread over nested macro
        // calls still adds up against one limit.
        if (out_.size() + held_output_ > limits_.max_output) throw too_large(at);
    }

    void block(const Block& b) {
        for (const auto& n : b) node(*n);
    }

    // What b writes, apart from the output so far (which still counts against the limit).
    std::string render_aside(const Block& b) {
        // Swaps in an empty buffer, renders b, then swaps back and returns what b wrote. Swapping
        // avoids copying the saved output, and held_output_ is raised for exactly as long as that
        // output is out of out_, keeping out_.size() + held_output_ equal to everything written so
        // far.
        std::string saved;
        std::swap(saved, out_);
        held_output_ += saved.size();
        block(b);
        held_output_ -= saved.size();
        std::swap(saved, out_);
        return saved;
    }

    void set_variable(Frame& f, std::string_view name, Value v) {
        // Assigning an object subject also makes it the frame's object, which element regions look
        // for from the innermost frame outward.
        if (v.is(Value::Type::Subject) && v.as_subject()->is_object()) f.object = v.as_subject();
        // An existing name in this frame is overwritten in place; the same name in an outer frame
        // is only shadowed, never changed.
        for (Variable& var : f.vars)
            if (var.name == name) {
                var.value = std::move(v);
                return;
            }
        f.vars.push_back({name, std::move(v)});
    }

    void node(const Node& n) {
        // Depth and step come before the work, so each node counts toward both limits even when it
        // throws.
        Depth depth(*this, n.at);
        step(n.at);
        switch (n.kind) {
            case NodeKind::Text: out_ += n.text; break;
            case NodeKind::Output: output(*n.expr); break;
            case NodeKind::If:
                // Branches are tried in order; one without a condition is the else and always
                // matches; at most one body renders.
                for (const Branch& b : n.branches)
                    if (!b.condition || eval(*b.condition).truthy()) {
                        block(b.body);
                        break;
                    }
                break;
            case NodeKind::For: for_loop(n); break;
            case NodeKind::Set: {
                Value v = eval(*n.expr);  // before taking the frame: a macro call may add frames
                set_variable(frames_.back(), n.name, std::move(v));
                break;
            }
            case NodeKind::Macro: {
                // macros_ owns the definition, so the Value::macro pointer stays valid for the
                // whole render, even after the frame naming it is popped. The name is bound before
                // the closure is taken, so the closure holds the macro itself and the macro can
                // call itself by name.
                macros_.push_back(std::make_unique<MacroDefinition>(MacroDefinition{&n, {}}));
                MacroDefinition& m = *macros_.back();
                set_variable(frames_.back(), n.name, Value::macro(&m));
                m.closure = visible_names();
                break;
            }
            case NodeKind::CallBlock: {
                // The body becomes the caller() of the macro called, seeing the names here.
                macros_.push_back(std::make_unique<MacroDefinition>(MacroDefinition{&n, visible_names()}));
                // The new definition is passed as caller and bound as 'caller' in the called
                // macro's frame; the macro's rendered text is written here.
                const Value result = call(*n.expr, macros_.back().get());
                result.write_to(out_);
                break;
            }
            case NodeKind::FilterBlock: {
                // The body renders first into a side buffer; the filter expression is then
                // evaluated in a fresh frame where that text is bound under kFilterBlockInput, so
                // the expression can read the body by that name.
                const std::string body = render_aside(n.body);
                frames_.emplace_back();
                set_variable(frames_.back(), kFilterBlockInput, Value::text(body));
                const Value result = eval(*n.expr);
                frames_.pop_back();
                charge_text_of(result, n.at);
                result.write_to(out_);
                break;
            }
            case NodeKind::Include: {
                // The other template renders here, seeing the names here; what it sets stays in it.
                const IncludeGuard guard(*this, n);
                // A fresh, non-barrier frame: the included template sees every name here, and its
                // sets vanish with the pop.
                frames_.emplace_back();
                block(*guard.block);
                frames_.pop_back();
                break;
            }
            case NodeKind::Import: {
                // The other template's top-level macros and names, as attributes of a module.
                const IncludeGuard guard(*this, n);
                // The barrier frame without a macro hides the importer's inner scopes; lookup
                // still reaches the top frame and the environment. The imported template's output
                // is rendered aside and dropped.
                frames_.emplace_back();
                frames_.back().barrier = true;
                render_aside(*guard.block);  // what it writes is not the importer's
                auto module = std::make_unique<Module>();
                module->module_name = guard.name;
                // Only the names set at the imported template's top become module attributes;
                // macros defined there are owned by macros_, so module entries pointing at them
                // stay valid.
                for (const Variable& v : frames_.back().vars) module->names.emplace_back(v.name, v.value);
                frames_.pop_back();
                // modules_ owns the Module, so the subject pointer bound to n.name outlives this
                // node.
                modules_.push_back(std::move(module));
                set_variable(frames_.back(), n.name, Value::subject(modules_.back().get()));
                break;
            }
            case NodeKind::ModelRegion: {
                Value model;
                // The model comes only from the environment's globals and must be a subject; its
                // 'objects' attribute is read strictly, so a model without it is an error.
                if (!env_.global("model", model) || !model.is(Value::Type::Subject))
                    throw TemplateError(n.at, "模型区域需要一个模型");
                region(n, attribute_of(model, "objects", n.at, false), "模型的对象");
                break;
            }
            case NodeKind::ElementRegion: {
                Subject* object = nullptr;
                // The nearest frame with an object wins. region() sets it per item, set_variable
                // sets it when an object is assigned, and for-loops reset it per item, then set it
                // again if the item is itself an object.
                for (auto f = frames_.rbegin(); f != frames_.rend() && !object; ++f) object = f->object;
                if (!object) throw TemplateError(n.at, "元素区域需要当前范围内有一个对象");
                region(n, attribute_of(Value::subject(object), "properties", n.at, false), "对象的属性");
                break;
            }
        }
        // Runs after every node, nested ones included, so the output limit is checked as soon as
        // the node that crossed it finishes.
        check_output(n.at);
    }

    // Writes the value of e; a text filter at its top appends its result directly.
    void output(const Expr& e) {
        // With a text input the filter's append writes straight into out_, skipping apply and any
        // intermediate Value; other inputs go through apply with their list sizes charged. This
        // path is taken only when the filter supplies append.
        if (e.kind == ExprKind::Filter && e.filter->append) {
            const Value input = eval(*e.operands[0]);
            if (input.is(Value::Type::Text)) return e.filter->append(out_, input.as_text());
            charge_text_of(input, e.at);
            const Value result = e.filter->apply(input, {}, e.at, *this);
            charge_text_of(result, e.at);
            return result.write_to(out_);
        }
        const Value value = eval(e);
        charge_text_of(value, e.at);
        value.write_to(out_);
    }

    // Renders a region's body once per subject of items, the subject in scope.
    void region(const Node& n, const Value& items, std::string_view what) {
        // Holding the shared list pointer keeps the items alive for the whole region.
        if (!items.is(Value::Type::List)) throw TemplateError(n.at, std::string(what) + "不是列表");
        const ListPtr keep = items.list_ptr();
        // One frame serves all items: subject and object are replaced per item, but variables set
        // by one item's body stay visible to the next, unlike in for-loops.
        frames_.emplace_back();
        for (const Value& item : *keep) {
            step(n.at);
            Frame& f = frames_.back();
            // A non-subject item leaves no subject, so bare names go on to outer frames.
            f.subject = item.is(Value::Type::Subject) ? item.as_subject() : nullptr;
            f.object = f.subject && f.subject->is_object() ? f.subject : nullptr;
            block(n.body);
        }
        frames_.pop_back();
    }

    void for_loop(const Node& n) {
        // Only lists can be iterated; anything else is an error naming its type.
        const Value seq = eval(*n.expr);
        ListPtr items;
        if (seq.is(Value::Type::List)) items = seq.list_ptr();
        else throw TemplateError(n.expr->at, "无法遍历" + std::string(seq.type_name()));
        frames_.emplace_back();
        // A condition filters items before the loop proper; it is evaluated with the loop variable
        // bound but with no 'loop' yet. length, index and last then count only the kept items:
        // over [1, 2, 3, 4] with a condition true for 2 and 4, length is 2.
        if (n.condition) {
            auto kept = std::make_shared<ValueList>();
            for (const Value& item : *items) {
                bind_loop_variable(n, item);
                if (eval(*n.condition).truthy()) kept->push_back(item);
            }
            items = std::move(kept);
        }
        // state points into items, which lives until the function returns, so loop values stay
        // valid while the body runs.
        LoopState state{0, static_cast<std::int64_t>(items->size()), items.get()};
        for (const Value& item : *items) {
            step(n.at);
            // What the body set in one pass is gone in the next, as in Jinja.
            frames_.back().vars.clear();
            // Bound after the clear, so each pass starts with exactly the loop variable (or its
            // unpacked names) and 'loop'.
            bind_loop_variable(n, item);
            set_variable(frames_.back(), "loop", Value::loop(&state));
            block(n.body);
            ++state.index0;
        }
        frames_.pop_back();
        // The else body runs in the enclosing frame, after the loop frame is gone, and only when
        // no item survived the condition.
        if (items->empty()) block(n.else_body);
    }

    // With no params the item is bound under n.name; with params it must be a list of exactly that
    // many items, unpacked in order: a, b over [[1, 2], [3, 4]] binds a=1, b=2, then a=3, b=4. The
    // item becomes the frame's subject only in the single-name case.
    void bind_loop_variable(const Node& n, const Value& item) {
        Frame& f = frames_.back();
        f.subject = item.is(Value::Type::Subject) ? item.as_subject() : nullptr;
        f.object = nullptr;
        if (n.params.empty()) return set_variable(f, n.name, item);
        if (!item.is(Value::Type::List) || item.as_list().size() != n.params.size())
            throw TemplateError(n.at, "无法把" + std::string(item.type_name()) + "拆成 " + std::to_string(n.params.size()) + " 个循环变量");
        f.subject = nullptr;
        for (std::size_t i = 0; i < n.params.size(); ++i) set_variable(f, n.params[i], item.as_list()[i]);
    }

    // Reads e.name of s through the slot e keeps for subjects of s's kind; false when s has
    // no slots or no such name.
    static bool by_slot(Subject& s, const Expr& e, Value& out) {
        // The slot is cached on the expression, keyed by the subject's kind, so repeated reads on
        // subjects of one kind skip the name search; a subject of another kind refreshes the
        // cache. A null kind means the subject has no slots.
        const void* kind = s.kind();
        if (!kind) return false;
        if (kind != e.slot_kind) {
            e.slot_kind = kind;
            e.slot = s.slot_of(e.name);
        }
        if (e.slot < 0) return s.unslotted_attribute(e.name, out);  // a relation, or nothing
        out = s.attribute_at(e.slot);
        return true;
    }

    // The variables a macro defined here sees: those of the frames out to the template's top
    // or to the macro being rendered (and what that macro saw), the innermost of a name first.
    std::vector<std::pair<std::string_view, Value>> visible_names() const {
        // add keeps the first value seen for each name, and frames are walked innermost first, so
        // inner names shadow outer ones. At the first barrier the walk stops, taking the enclosing
        // macro's closure instead of its callers' frames.
        std::vector<std::pair<std::string_view, Value>> out;
        auto add = [&out](std::string_view name, const Value& v) {
            for (const auto& o : out)
                if (o.first == name) return;
            out.emplace_back(name, v);
        };
        for (auto f = frames_.rbegin(); f != frames_.rend(); ++f) {
            for (const Variable& v : f->vars) add(v.name, v.value);
            if (f->barrier) {
                if (f->macro)
                    for (const auto& [name, v] : f->macro->closure) add(name, v);
                break;
            }
        }
        return out;
    }

    // Looks a bare name up: variables and subjects from the innermost frame out (stopping
    // at a macro's frame, then what the macro saw where it was defined, then the top frame),
    // then the environment.
    bool lookup(std::string_view name, Value& out, const Expr* e = nullptr) {
        // The order is each frame's variables and then its subject's attributes, innermost frame
        // first; at the first barrier, the macro's closure and the top frame's variables, then no
        // further frames; last, the environment's globals.
        for (auto f = frames_.rbegin(); f != frames_.rend(); ++f) {
            for (const Variable& v : f->vars)
                if (v.name == name) {
                    out = v.value;
                    return true;
                }
            if (f->subject) {
                // With an expression and a slotted subject the slot cache decides, and a miss goes
                // on outward instead of trying attribute().
                if (e && f->subject->kind()) {
                    if (by_slot(*f->subject, *e, out)) return true;
                } else if (f->subject->attribute(name, out)) {
                    return true;
                }
            }
            if (f->barrier) {
                if (f->macro)
                    for (const auto& [closure_name, v] : f->macro->closure)
                        if (closure_name == name) {
                            out = v;
                            return true;
                        }
                // The top frame is searched live even from a macro's frame, so top-level names set
                // after the macro was defined are still visible, while the closure holds only what
                // existed at definition.
                for (const Variable& v : frames_.front().vars)
                    if (v.name == name) {
                        out = v.value;
                        return true;
                    }
                break;
            }
        }
        return env_.global(name, out);
    }

    // soft turns a missing attribute, or any read from an undefined base, into undefined; strict
    // reads tell an undefined base apart from a value lacking that attribute.
    Value attribute_of(const Value& base, std::string_view name, Position at, bool soft) {
        Value out;
        if (base.is(Value::Type::Subject)) {
            if (base.as_subject()->attribute(name, out)) return out;
        } else if (base.is(Value::Type::Loop)) {
            if (loop_attribute(*base.as_loop(), name, out)) return out;
        } else if (!base.is_defined() && soft) {
            return Value::undefined();
        }
        if (soft) return Value::undefined();
        if (!base.is_defined()) throw TemplateError(at, "无法从未定义的值读取 '" + std::string(name) + "'");
        throw TemplateError(at, std::string(base.type_name()) + "没有属性 '" + std::string(name) + "'");
    }

    // soft is passed down through names, attributes and indexes, so a whole chain such as a.b[0]
    // reads as undefined when any link is missing; tests and filters that take undefined evaluate
    // their input this way.
    Value eval(const Expr& e, bool soft = false) {
        Depth depth(*this, e.at);
        switch (e.kind) {
            case ExprKind::Literal: return e.literal;
            case ExprKind::ListLiteral: {
                auto items = std::make_shared<ValueList>();
                for (const auto& o : e.operands) items->push_back(eval(*o));
                Value list = Value::list(std::move(items));
                // Depth is checked after building, so nesting that grows through variables (a list
                // holding a list bound earlier) is bounded too.
                if (list.list_depth() > kMaxNesting)
                    throw TemplateError(e.at, "列表嵌套超过 " + std::to_string(kMaxNesting) + " 层");
                return list;
            }
            case ExprKind::Name: {
                Value v;
                // A name bound to undefined counts as missing, so a macro parameter given no
                // argument raises the undefined-name error unless it is read softly.
                if (lookup(e.name, v, &e) && v.is_defined()) return v;
                if (soft) return Value::undefined();
                throw TemplateError(e.at, "'" + e.name + "' 未定义");
            }
            case ExprKind::Attribute: {
                Value base = eval(*e.operands[0], soft);
                Value out;
                // Subjects try the slot cache first. Loops cache their slot with kLoopAttributes'
                // address as the kind, so a loop slot is never mistaken for a subject slot in the
                // same expression's cache.
                if (base.is(Value::Type::Subject) && by_slot(*base.as_subject(), e, out)) return out;
                if (base.is(Value::Type::Loop)) {
                    if (e.slot_kind != kLoopAttributes) {
                        e.slot = loop_slot(e.name);
                        e.slot_kind = kLoopAttributes;
                    }
                    if (e.slot >= 0) return loop_value(*base.as_loop(), e.slot);
                }
                return attribute_of(base, e.name, e.at, soft);
            }
            case ExprKind::Index: return index(e, soft);
            case ExprKind::Call: return call(e);
            case ExprKind::Filter: {
                // The input is read softly only when the filter accepts undefined.
                const Value input = eval(*e.operands[0], e.filter->takes_undefined);
                Value args[kMaxFilterArgs];
                const std::size_t n = e.operands.size() - 1;
                for (std::size_t i = 0; i < n; ++i) {
                    // Each list argument is charged for its written size before the filter sees
                    // it.
                    args[i] = eval(*e.operands[i + 1]);
                    charge_text_of(args[i], e.at);
                }
                charge_text_of(input, e.at);
                // The filter is charged the input's size before and the result's size after, and
                // the result is capped, so no filter can grow a value past the output limit.
                charge(e.at, size_of(input));
                Value result = e.filter->apply(input, std::span<const Value>(args, n), e.at, *this);
                charge(e.at, size_of(result));
                return capped(result, e.at);
            }
            case ExprKind::Test: {
                const Value v = eval(*e.operands[0], true);
                // For tests that take undefined the soft value stands; for the rest a strict
                // re-evaluation throws the usual undefined-name error.
                if (!v.is_defined() && !e.test->takes_undefined) eval(*e.operands[0]);  // reports what is undefined
                Value args[kMaxFilterArgs];
                const std::size_t n = std::min(e.operands.size() - 1, kMaxFilterArgs);
                for (std::size_t i = 0; i < n; ++i) args[i] = eval(*e.operands[i + 1]);
                const bool r = e.test->apply(v, std::span<const Value>(args, n), e.at, *this);
                // negated flips the test's answer.
                return Value::boolean(r != e.negated);
            }
            case ExprKind::Not: return Value::boolean(!eval(*e.operands[0]).truthy());
            case ExprKind::Negate:
            case ExprKind::Plus: {
                const Value v = eval(*e.operands[0]);
                if (!v.is_number())
                    throw TemplateError(e.at, std::string("不能对") + std::string(v.type_name()) + "使用一元 '" +
                                                  (e.kind == ExprKind::Negate ? "-" : "+") + "'");
                if (e.kind == ExprKind::Plus) return v;
                if (v.is(Value::Type::Float)) return Value::floating(-v.as_float());
                // INT64_MIN has no positive counterpart in 64 bits, so negating it is an error
                // instead of wrapping.
                if (v.as_int() == INT64_MIN) throw TemplateError(e.at, "整数溢出");
                return Value::integer(-v.as_int());
            }
            case ExprKind::Compare: {
                // Chains evaluate each operand at most once and stop at the first false
                // comparison: in a < b < c, c is never evaluated when a < b fails.
                Value left = eval(*e.operands[0]);
                for (std::size_t i = 0; i < e.chain.size(); ++i) {
                    Value right = eval(*e.operands[i + 1]);
                    if (!compare(e, e.chain[i], left, right)) return Value::boolean(false);
                    left = std::move(right);
                }
                return Value::boolean(true);
            }
            case ExprKind::And: {
                // And and Or return an operand itself, not a boolean: 0 or 'x' gives 'x', and 0
                // and x gives 0 without evaluating x.
                Value a = eval(*e.operands[0]);
                return a.truthy() ? eval(*e.operands[1]) : a;
            }
            case ExprKind::Or: {
                Value a = eval(*e.operands[0]);
                return a.truthy() ? a : eval(*e.operands[1]);
            }
            case ExprKind::Binary: {
                const Value a = eval(*e.operands[0]);
                const Value b = eval(*e.operands[1]);
                return capped(binary(e, a, b), e.at);
            }
            case ExprKind::Conditional:
                // operands[1] is the condition, operands[0] the value when it holds and
                // operands[2] otherwise; only the chosen side is evaluated.
                return eval(*e.operands[1]).truthy() ? eval(*e.operands[0]) : eval(*e.operands[2]);
        }
        // Reached only for a kind the switch does not list; it yields a default Value.
        return {};
    }

    Value index(const Expr& e, bool soft) {
        const Value base = eval(*e.operands[0], soft);
        const Value key = eval(*e.operands[1]);
        // Negative indexes count from the end: with three items, -1 reads item 2 and -4 is out of
        // range, which a soft read turns into undefined.
        if (base.is(Value::Type::List) && key.is(Value::Type::Int)) {
            const auto& l = base.as_list();
            std::int64_t i = key.as_int();
            if (i < 0) i += static_cast<std::int64_t>(l.size());
            if (i >= 0 && i < static_cast<std::int64_t>(l.size())) return l[static_cast<std::size_t>(i)];
            if (soft) return Value::undefined();
            throw TemplateError(e.at, "索引 " + std::to_string(key.as_int()) + " 超出了列表的范围（共 " + std::to_string(l.size()) + " 项）");
        }
        // A text key on a subject or loop reads the attribute of that name, so item['name'] equals
        // item.name.
        if (key.is(Value::Type::Text) && (base.is(Value::Type::Subject) || base.is(Value::Type::Loop)))
            return attribute_of(base, key.as_text(), e.at, soft);
        if (!base.is_defined() && soft) return Value::undefined();
        throw TemplateError(e.at, "不能用" + std::string(key.type_name()) + "索引" + std::string(base.type_name()));
    }

    // A call; a call block passes its body as the macro's caller.
    Value call(const Expr& e, const MacroDefinition* caller = nullptr) {
        const Expr& callee = *e.operands[0];
        std::vector<Value> args;
        // Arguments are evaluated left to right before the callee is resolved.
        for (std::size_t i = 1; i < e.operands.size(); ++i) args.push_back(eval(*e.operands[i]));
        if (callee.kind == ExprKind::Name) {
            // A macro of that name comes first; a property named like a function (a property's
            // "object") does not hide the function.
            Value v;
            const bool found = lookup(callee.name, v);
            if (found && v.is(Value::Type::Macro)) return call_macro(*v.as_macro(), args, e.at, caller);
            // object and comment are built-in functions, reached only when no macro of that name
            // is in scope; a found name that is neither is reported differently from an undefined
            // one.
            if (callee.name == "object") return object(args, e.at);
            if (callee.name == "comment") return comment(args, e.at);
            if (found) throw TemplateError(e.at, "'" + callee.name + "' 不是宏或函数");
            throw TemplateError(callee.at, "'" + callee.name + "' 未定义");
        }
        if (callee.kind == ExprKind::Attribute) {
            // Methods of a loop are handled here because a loop's attributes are values, not
            // callables.
            const Value base = eval(*callee.operands[0]);
            if (base.is(Value::Type::Loop)) return loop_method(*base.as_loop(), callee.name, args, e.at);
        }
        const Value v = eval(callee);
        if (v.is(Value::Type::Macro)) return call_macro(*v.as_macro(), args, e.at, caller);
        throw TemplateError(e.at, "不能调用" + std::string(v.type_name()));
    }

    // loop.cycle(a, b, ...): the argument for this pass, in turn; loop.changed(v...): whether
    // the values differ from those of the last call in this loop.
    static Value loop_method(const LoopState& loop, std::string_view name, const std::vector<Value>& args, Position at) {
        if (name == "cycle") {
            if (args.empty()) throw TemplateError(at, "loop.cycle() 至少需要一个参数");
            // The pass index picks an argument by modulo: with two arguments, passes 0, 1 and 2
            // take the first, the second and the first again.
            return args[static_cast<std::size_t>(loop.index0) % args.size()];
        }
        if (name == "changed") {
            // Several arguments are compared as one list; the first call always reports a change
            // because last_changed starts undefined.
            const Value now = args.size() == 1 ? args[0] : Value::list(std::make_shared<ValueList>(args));
            const bool changed = !loop.last_changed.is_defined() || !(loop.last_changed == now);
            loop.last_changed = now;
            return Value::boolean(changed);
        }
        throw TemplateError(at, "循环变量没有方法 '" + std::string(name) + "'");
    }

    Value object(const std::vector<Value>& args, Position at) {
        // Resolves a model object by name through the environment; a name it does not know is an
        // error.
        if (args.size() != 1 || !args[0].is(Value::Type::Text)) throw TemplateError(at, "object() 接受一个文本，即对象的名称");
        Value out;
        if (!env_.object_named(args[0].as_text(), out))
            throw TemplateError(at, "模型中没有名为 '" + std::string(args[0].as_text()) + "' 的对象");
        return out;
    }

    Value comment(const std::vector<Value>& args, Position at) {
        if (args.size() != 1) throw TemplateError(at, "comment() 接受一个参数");
        const std::string_view start = env_.comment_start(), end = env_.comment_end();
        if (start.empty()) return Value::text({});
        charge_text_of(args[0], at);
        std::string text(start);
        text += ' ';
        args[0].write_to(text);
        if (!end.empty()) {
            text += ' ';
            text += end;
        }
        return Value::text(std::move(text));
    }

    Value call_macro(const MacroDefinition& definition, const std::vector<Value>& args, Position at,
                     const MacroDefinition* caller = nullptr) {
        const Node& m = *definition.node;
        // The recursion guard and argument count are checked before macro_depth_ rises. Too many
        // arguments is an error: a macro of two params called with three throws.
        Depth depth(*this, at);
        if (args.size() > m.params.size())
            throw TemplateError(at, "宏 '" + m.name + "' 接受 " + std::to_string(m.params.size()) + " 个参数，而不是 " +
                                        std::to_string(args.size()) + " 个");
        if (++macro_depth_ > kMaxNesting)
            throw TemplateError(at, "宏相互调用超过 " + std::to_string(kMaxNesting) + " 层");
        // The macro's frame is a barrier carrying its definition, so the body sees its parameters,
        // caller, closure, the top frame and globals, but not its caller's locals.
        frames_.emplace_back();
        frames_.back().barrier = true;
        frames_.back().macro = &definition;
        // A parameter without an argument is undefined, as in Jinja.
        for (std::size_t i = 0; i < m.params.size(); ++i)
            set_variable(frames_.back(), m.params[i], i < args.size() ? args[i] : Value::undefined());
        if (caller) set_variable(frames_.back(), "caller", Value::macro(caller));
        // The body renders aside and comes back as text, which the caller writes or binds.
        Value result = Value::text(render_aside(m.body));
        frames_.pop_back();
        --macro_depth_;
        return result;
    }

    // a op b in 64 bits, or an error when the result does not fit.
    template <class Op>
    static Value checked(Op op, std::int64_t a, std::int64_t b, Position at) {
        // op follows the __builtin_*_overflow convention: it returns true on overflow and stores
        // the result in r.
        std::int64_t r = 0;
        if (op(a, b, &r)) throw TemplateError(at, "整数溢出");
        return Value::integer(r);
    }

    // Comparison operators used outside a chain go to compare(); every other operator goes to
    // arithmetic().
    Value binary(const Expr& e, const Value& a, const Value& b) {
        switch (e.op) {
            case BinaryOp::Equal:
            case BinaryOp::NotEqual:
            case BinaryOp::Less:
            case BinaryOp::LessEqual:
            case BinaryOp::Greater:
            case BinaryOp::GreaterEqual:
            case BinaryOp::In:
            case BinaryOp::NotIn: return Value::boolean(compare(e, e.op, a, b));
            default: return arithmetic(e, a, b);
        }
    }

    // One comparison of a chain (or a lone one): a op b.
    bool compare(const Expr& e, BinaryOp op, const Value& a, const Value& b) {
        using T = Value::Type;
        // mismatch builds the error rather than throwing it, so each branch can throw it where
        // needed.
        auto mismatch = [&]() -> TemplateError {
            return TemplateError(e.at, "不能对" + std::string(a.type_name()) + "和" + std::string(b.type_name()) + "使用 '" +
                                            std::string(binary_symbol(op)) + "'");
        };
        switch (op) {
            case BinaryOp::Equal:
            case BinaryOp::NotEqual:
                // Equality is charged by the smaller size, characters for texts and items for
                // lists.
                charge(e.at, std::min(size_of(a), size_of(b)));
                return (a == b) == (op == BinaryOp::Equal);
            case BinaryOp::Less:
            case BinaryOp::LessEqual:
            case BinaryOp::Greater:
            case BinaryOp::GreaterEqual: {
                int c;
                // Two ints compare exactly; a mix of int and float compares as doubles; texts
                // compare character by character through string_view::compare.
                if (a.is(T::Int) && b.is(T::Int)) c = a.as_int() < b.as_int() ? -1 : a.as_int() > b.as_int();
                else if (a.is_number() && b.is_number()) c = a.as_number() < b.as_number() ? -1 : a.as_number() > b.as_number();
                else if (a.is(T::Text) && b.is(T::Text)) c = a.as_text().compare(b.as_text());
                else throw mismatch();
                return op == BinaryOp::Less ? c < 0 : op == BinaryOp::LessEqual ? c <= 0 : op == BinaryOp::Greater ? c > 0 : c >= 0;
            }
            default: {
                bool found = false;
                // A text search may compare every place of the haystack with the needle.
                charge(e.at, size_of(b) + (a.is(T::Text) ? a.as_text().size() * size_of(b) / 64 : 0));
                if (b.is(T::List)) {
                    // Once found, further items are not compared, though the loop still walks to
                    // the end.
                    for (const Value& item : b.as_list()) found = found || item == a;
                } else if (b.is(T::Text) && a.is(T::Text)) {
                    found = b.as_text().find(a.as_text()) != std::string_view::npos;
                } else {
                    throw mismatch();
                }
                return found != (op == BinaryOp::NotIn);
            }
        }
    }

    Value arithmetic(const Expr& e, const Value& a, const Value& b) {
        using T = Value::Type;
        auto mismatch = [&]() -> TemplateError {
            return TemplateError(e.at, "不能对" + std::string(a.type_name()) + "和" + std::string(b.type_name()) + "使用 '" +
                                            std::string(binary_symbol(e.op)) + "'");
        };
        const auto add = [](std::int64_t x, std::int64_t y, std::int64_t* r) { return __builtin_add_overflow(x, y, r); };
        const auto subtract = [](std::int64_t x, std::int64_t y, std::int64_t* r) { return __builtin_sub_overflow(x, y, r); };
        const auto multiply = [](std::int64_t x, std::int64_t y, std::int64_t* r) { return __builtin_mul_overflow(x, y, r); };
        const bool ints = a.is(T::Int) && b.is(T::Int);
        const bool numbers = a.is_number() && b.is_number();
        switch (e.op) {
            case BinaryOp::Concat: {
                // Concat writes both operands as text, so any types join; the charge uses their
                // written sizes before anything is built.
                charge_growth(a.written_size(limits_.max_output) + b.written_size(limits_.max_output), e.at);
                std::string s = a.to_text();
                b.write_to(s);
                return Value::text(std::move(s));
            }
            case BinaryOp::Add:
                charge(e.at, size_of(a) + size_of(b));
                if (ints) return checked(add, a.as_int(), b.as_int(), e.at);
                if (numbers) return Value::floating(a.as_number() + b.as_number());
                if (a.is(T::Text) && b.is(T::Text)) return Value::text(std::string(a.as_text()) + std::string(b.as_text()));
                if (a.is(T::List) && b.is(T::List)) {
                    // A new list is built; neither operand changes.
                    auto l = std::make_shared<ValueList>(a.as_list());
                    l->insert(l->end(), b.as_list().begin(), b.as_list().end());
                    return Value::list(std::move(l));
                }
                throw mismatch();
            case BinaryOp::Multiply:
                if (a.is(T::Text) && b.is(T::Int)) {
                    // A count of zero or less gives empty text: 'ab' * 3 gives 'ababab' and 'ab' *
                    // -1 gives ''. The size check divides instead of multiplying, so it cannot
                    // overflow.
                    if (b.as_int() <= 0 || a.as_text().empty()) return Value::text({});
                    if (static_cast<std::uint64_t>(b.as_int()) > limits_.max_output / a.as_text().size()) throw too_large(e.at);
                    charge_growth(a.as_text().size() * static_cast<std::uint64_t>(b.as_int()), e.at);
                    std::string s;
                    for (std::int64_t i = 0; i < b.as_int(); ++i) s += a.as_text();
                    return Value::text(std::move(s));
                }
                if (ints) return checked(multiply, a.as_int(), b.as_int(), e.at);
                if (numbers) return Value::floating(a.as_number() * b.as_number());
                throw mismatch();
            case BinaryOp::Subtract:
                if (ints) return checked(subtract, a.as_int(), b.as_int(), e.at);
                if (numbers) return Value::floating(a.as_number() - b.as_number());
                throw mismatch();
            case BinaryOp::Divide:
                if (!numbers) throw mismatch();
                // Division always yields a float: 4 / 2 gives 2.0.
                if (b.as_number() == 0) throw TemplateError(e.at, "除数为零");
                return Value::floating(a.as_number() / b.as_number());
            case BinaryOp::FloorDivide:
            case BinaryOp::Modulo: {
                // Python's: the quotient rounds down, the remainder takes the divisor's sign.
                if (!numbers) throw mismatch();
                if (b.as_number() == 0) throw TemplateError(e.at, "除数为零");
                if (ints) {
                    const std::int64_t x = a.as_int(), y = b.as_int();
                    // INT64_MIN // -1 does not fit in 64 bits, but its remainder is 0, so modulo
                    // still answers.
                    if (x == INT64_MIN && y == -1) {
                        if (e.op == BinaryOp::Modulo) return Value::integer(0);
                        throw TemplateError(e.at, "整数溢出");
                    }
                    // C++ truncates toward zero; when the remainder's sign differs from the
                    // divisor's, the quotient steps down and the remainder shifts by y: -7 // 2
                    // starts at q -3, r -1 and ends at -4 and 1.
                    std::int64_t q = x / y, r = x % y;
                    if (r != 0 && ((r < 0) != (y < 0))) {
                        --q;
                        r += y;
                    }
                    return Value::integer(e.op == BinaryOp::FloorDivide ? q : r);
                }
                const double x = a.as_number(), y = b.as_number();
                if (e.op == BinaryOp::FloorDivide) return Value::floating(std::floor(x / y));
                double r = std::fmod(x, y);
                // The same adjustment for doubles: fmod(-7.5, 2) is -1.5, which becomes 0.5.
                if (r != 0 && ((r < 0) != (y < 0))) r += y;
                return Value::floating(r);
            }
            case BinaryOp::Power: {
                if (!numbers) throw mismatch();
                // Zero to a negative power would divide by zero, so it is refused for ints and
                // floats alike.
                if (a.as_number() == 0 && b.as_number() < 0) throw TemplateError(e.at, "除数为零");
                // Non-negative int exponents use square-and-multiply with one step per bit: 3 ** 5
                // runs n = 5, 2, 1 and gives 243. Negative exponents and floats go to pow and
                // yield a float.
                if (ints && b.as_int() >= 0) {
                    std::int64_t result = 1, base = a.as_int();
                    for (std::int64_t n = b.as_int(); n > 0; n >>= 1) {
                        step(e.at);
                        if ((n & 1) && __builtin_mul_overflow(result, base, &result)) throw TemplateError(e.at, "整数溢出");
                        // The last squaring is skipped, so a base that would overflow only after
                        // it is no longer needed raises no error.
                        if (n > 1 && __builtin_mul_overflow(base, base, &base)) throw TemplateError(e.at, "整数溢出");
                    }
                    return Value::integer(result);
                }
                return Value::floating(std::pow(a.as_number(), b.as_number()));
            }
            default: break;
        }
        throw mismatch();
    }

    TemplateError too_large(Position at) const {
        return TemplateError(at, "输出将超过 " + std::to_string(limits_.max_output) + " 字节");
    }

    Environment& env_;
    RenderLimits limits_;
    std::string out_;
    std::vector<Frame> frames_;
    std::vector<std::unique_ptr<MacroDefinition>> macros_;
    std::vector<std::unique_ptr<Module>> modules_;
    std::vector<std::string> including_;  // the templates being included or imported, outermost first
    // Total work so far (nodes, passes and charged sizes), checked against max_steps.
    std::uint64_t steps_ = 0;
    // Nested macro calls, bounded by kMaxNesting apart from depth_.
    int macro_depth_ = 0;
    // Live Depth guards across nodes, expressions and macro calls.
    int depth_ = 0;
    std::size_t held_output_ = 0;  // output of callers set aside while macros render
};

}  // namespace

// The default Environment has no templates, so every include or import fails at its own position.
const Block* Environment::template_named(std::string_view, Position at) {
    throw TemplateError(at, "没有可供 include 或 import 的模板");
}

// Convenience overload that renders into a fresh string and returns it.
std::string render_template(const Block& root, Environment& environment, RenderLimits limits) {
    std::string out;
    render_template(root, environment, out, limits);
    return out;
}

void render_template(const Block& root, Environment& environment, std::string& out, RenderLimits limits) {
    // A new Renderer per call, so frames, macros, modules and counters never carry over from one
    // render to the next.
    Renderer(environment, limits).run(root, out);
}

}  // namespace velmora::mapengine
