#include "platform/graph/graph_dot.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include <QtGlobal>
#include <graphviz/gvc.h>

namespace velmora::graph {
namespace {

// Graphviz reports through one process-wide callback; the messages of the layout under way
// are gathered here.
std::string* graphviz_messages = nullptr;

int gather_message(char* message) {
    if (graphviz_messages) graphviz_messages->append(message);
    return 0;
}

class MessageCapture {
public:
    MessageCapture() : outer_(graphviz_messages), previous_(agseterrf(gather_message)) { graphviz_messages = &text; }
    ~MessageCapture() {
        agseterrf(previous_);
        graphviz_messages = outer_;
    }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;
    // What Graphviz said, without the line break it ends with.
    std::string said() const {
        const std::size_t end = text.find_last_not_of(" \n");
        return end == std::string::npos ? std::string() : text.substr(0, end + 1);
    }
    std::string text;

private:
    std::string* outer_;
    agusererrf previous_;
};

// Graphviz reads the numbers it is given with the C library, which follows the locale the
// application set (a decimal comma, say): within a layout numbers are written and read the C way.
class CNumbers {
public:
    CNumbers() : c_(newlocale(LC_NUMERIC_MASK, "C", locale_t{})), previous_(c_ ? uselocale(c_) : locale_t{}) {}
    ~CNumbers() {
        if (!c_) return;
        uselocale(previous_);
        freelocale(c_);
    }
    CNumbers(const CNumbers&) = delete;
    CNumbers& operator=(const CNumbers&) = delete;

private:
    locale_t c_;
    locale_t previous_;
};

// One context serves every layout: Graphviz 2.42 reads its plugin configuration into a buffer
// for each new context that gvFreeContext leaves allocated.
GVC_t* graphviz_context() {
    static GVC_t* const context = gvContext();
    return context;
}

// Graphviz's C interface takes char* for names and values it only reads.
char* chars(const char* text) { return const_cast<char*>(text); }

std::string inches(qreal points) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", std::max<qreal>(points, 1) / 72);
    return text;
}

}  // namespace

// Edges are not routed (the graph draws its links straight). The crossing reduction and the
// network simplex that places nodes within their ranks get budgets that shrink as the graph
// grows (a simplex step costs in proportion to its size): small graphs get Graphviz's full
// effort, a thousand nodes stay well within a second.
std::vector<QPointF> layered_layout(const std::vector<QSizeF>& sizes, const Edges& edges, qreal gap) {
    const CNumbers numbers;
    MessageCapture messages;
    GVC_t* context = graphviz_context();
    const std::unique_ptr<Agraph_t, decltype(&agclose)> graph(agopen(chars("layout"), Agdirected, nullptr), &agclose);
    if (!context || !graph) throw std::runtime_error("Graphviz could not start: " + messages.said());
    Agraph_t* g = graph.get();
    const qreal count = static_cast<qreal>(sizes.size());
    const std::pair<const char*, std::string> attributes[] = {
        {"rankdir", "TB"},
        {"nodesep", inches(gap)},
        {"ranksep", inches(std::max<qreal>(gap, 48))},
        {"splines", "none"},
        {"mclimit", std::to_string(std::min<qreal>(1, 300 / count))},
        {"nslimit", std::to_string(std::max<qreal>(0.01, 200000 / (count * count)))}};
    for (const auto& [name, value] : attributes) agattr(g, AGRAPH, chars(name), chars(value.c_str()));
    agattr(g, AGNODE, chars("shape"), chars("box"));
    agattr(g, AGNODE, chars("fixedsize"), chars("true"));
    agattr(g, AGNODE, chars("label"), chars(""));
    Agsym_t* width = agattr(g, AGNODE, chars("width"), chars("1"));
    Agsym_t* height = agattr(g, AGNODE, chars("height"), chars("1"));
    std::vector<Agnode_t*> vertices;
    vertices.reserve(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        Agnode_t* v = agnode(g, chars(std::to_string(i).c_str()), 1);
        agxset(v, width, chars(inches(sizes[i].width()).c_str()));
        agxset(v, height, chars(inches(sizes[i].height()).c_str()));
        vertices.push_back(v);
    }
    for (const auto& [tail, head] : edges) agedge(g, vertices[tail], vertices[head], nullptr, 1);

    if (gvLayout(context, g, "dot") != 0)
        throw std::runtime_error("Graphviz could not lay out the nodes: " +
                                 (messages.said().empty() ? std::string("no reason given") : messages.said()));
    std::vector<QPointF> corners;
    corners.reserve(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const pointf centre = ND_coord(vertices[i]);
        corners.emplace_back(centre.x - sizes[i].width() / 2, -centre.y - sizes[i].height() / 2);
    }
    gvFreeLayout(context, g);
    if (!messages.text.empty()) qWarning("Graphviz: %s", messages.said().c_str());
    return corners;
}

}  // namespace velmora::graph
