#!/usr/bin/env bash
# Fails when a source under src/ breaks the layering:
#  - it includes a header of a higher layer (the order is below; a lower layer reaches a higher
#    one only through the interfaces and registries it defines itself);
#  - a model source (anything outside a ui/ folder, the printer library src/platform/printers
#    and the program src/program) includes a Qt Widgets or Qt PrintSupport header, or a ui/ header.
# tests/, fuzz/ and bench/ may include anything. The program (src/program) is the top layer: it
# puts the libraries together.
set -euo pipefail
cd "$(dirname "$0")/.."

LAYERS="platform foundation paper document editor app printing mergedata mergefields barcode images ImageEd program"
QT_HEADERS=$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)
for module in QtWidgets QtPrintSupport; do
  [ -d "$QT_HEADERS/$module" ] || { echo "check-layers: no $QT_HEADERS/$module" >&2; exit 2; }
done
# The class headers of both modules ("QWidget", "QPrinter"), one a line.
WIDGET_HEADERS=$(find "$QT_HEADERS/QtWidgets" "$QT_HEADERS/QtPrintSupport" -maxdepth 1 -type f ! -name '*.h' -printf '%f\n')

find src \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' |
  awk -v layers="$LAYERS" -v widgets="$WIDGET_HEADERS" '
    BEGIN {
      n = split(layers, names, " ")
      for (i = 1; i <= n; ++i) rank[names[i]] = i
      split(widgets, list, "\n")
      for (i in list) widget[list[i]] = 1
      bad = 0
    }
    {
      # file:line:#include <...> or "..."
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2)
      line = rest; sub(/:.*/, "", line)
      target = rest; sub(/^[^<"]*[<"]/, "", target); sub(/[>"].*$/, "", target)
      split(file, parts, "/")
      own = parts[2]
      top = target; sub(/\/.*/, "", top)
      if ((own in rank) && (top in rank) && index(target, "/") && rank[top] > rank[own]) {
        printf "%s:%s: %s includes %s of the higher layer %s\n", file, line, own, target, top
        bad = 1
      }

      model = (file !~ /\/ui\//) && (file !~ /^src\/platform\/printers\//) && (file !~ /^src\/program\//)
      if (!model) next
      module = target; sub(/\/.*/, "", module)
      if (module == "QtWidgets" || module == "QtPrintSupport" || (target in widget)) {
        printf "%s:%s: model code includes the widget header <%s> (widgets live in ui/ folders)\n", file, line, target
        bad = 1
      } else if (target ~ /(^|\/)ui\//) {
        printf "%s:%s: model code includes the ui header %s\n", file, line, target
        bad = 1
      }
    }
    END { exit bad }
  ' || { echo "check-layers: the layering above is broken" >&2; exit 1; }
echo "check-layers: ok"
