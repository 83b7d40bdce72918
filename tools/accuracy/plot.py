"""Draws the accuracy figure from the curves `accuracy data` prints.

Usage: accuracy data STEPS | python3 plot.py OUTPUT_STEM
Writes OUTPUT_STEM.svg and OUTPUT_STEM.png: one panel per calibration, the
difference Ohmvist minus the standard's equation (resistance to temperature,
degC) against the equation's temperature, with the class A and B tolerance
bands on the platinum panels. Every number comes from the input; this script
only draws.
"""

import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

CURVE_COLOUR = "#1f4e96"
CLASS_A_COLOUR = "#a8d5a2"
CLASS_B_COLOUR = "#e3f2df"


def read_panels(lines):
    """Splits the data into panels: name, family, curve label and columns."""
    panels = []
    for line in lines:
        fields = line.rstrip("\n").split("\t")
        if fields[0] == "#":
            panels.append({"name": fields[1], "family": fields[2], "curve": fields[3],
                           "ohms": [], "celsius": [], "difference": [], "class_a": [], "class_b": []})
            continue
        panel = panels[-1]
        for key, text in zip(("ohms", "celsius", "difference", "class_a", "class_b"), fields):
            panel[key].append(float(text))
    return panels


def draw_panel(ax, panel):
    t = panel["celsius"]
    d = panel["difference"]
    platinum = panel["family"] == "platinum"
    if platinum:
        a = panel["class_a"]
        b = panel["class_b"]
        ax.fill_between(t, [-x for x in b], b, color=CLASS_B_COLOUR, lw=0, label="class B tolerance")
        ax.fill_between(t, [-x for x in a], a, color=CLASS_A_COLOUR, lw=0, label="class A tolerance")
    ax.axhline(0, color="0.45", lw=0.8)
    ax.plot(t, d, color=CURVE_COLOUR, lw=1.3, label="Ohmvist − equation")

    # The largest difference, marked and labelled.
    i = max(range(len(d)), key=lambda k: abs(d[k]))
    ax.plot([t[i]], [d[i]], "o", color="#c0392b", ms=4.5, zorder=5)
    largest = max(abs(x) for x in d)
    limit = max(1.3 * largest, 0.5) if platinum else 1.3 * largest
    above = d[i] < 0
    ax.annotate(f"{d[i]:+.3f} °C at {t[i]:.1f} °C".replace("-", "−"), (t[i], d[i]),
                xytext=(0, 10 if not above else -14), textcoords="offset points",
                ha="left" if t[i] < (t[0] + t[-1]) / 2 else "right", fontsize=9, color="#c0392b")

    ax.set_xlim(t[0], t[-1])
    ax.set_ylim(-limit, limit)
    ax.set_title(f"“{panel['name']}” against {panel['curve']}", fontsize=10)
    ax.set_xlabel("temperature by the equation, °C")
    ax.set_ylabel("Ohmvist − equation, °C")
    ax.grid(True, color="0.88", lw=0.6)
    ax.set_axisbelow(True)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: accuracy data STEPS | python3 plot.py OUTPUT_STEM")
    stem = sys.argv[1]
    panels = read_panels(sys.stdin)
    if len(panels) != 6:
        sys.exit(f"plot.py: expected 6 calibrations, got {len(panels)}")

    plt.rcParams.update({"font.size": 10, "svg.hashsalt": "ohmvist-accuracy"})
    fig, axes = plt.subplots(2, 3, figsize=(15, 8.2))
    for ax, panel in zip(axes.flat, panels):
        draw_panel(ax, panel)
    fig.suptitle("Resistance to temperature: Ohmvist's result minus the standard's equation", fontsize=13)
    handles, labels = axes.flat[0].get_legend_handles_labels()
    order = [labels.index(x) for x in ("Ohmvist − equation", "class A tolerance", "class B tolerance")]
    fig.legend([handles[k] for k in order], [labels[k] for k in order], loc="lower center", ncol=3, frameon=False)
    fig.tight_layout(rect=(0, 0.045, 1, 0.97))
    fig.savefig(stem + ".svg", metadata={"Date": None})
    fig.savefig(stem + ".png", dpi=100, metadata={"Software": None})


if __name__ == "__main__":
    main()
