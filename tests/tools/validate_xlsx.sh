#!/usr/bin/env bash
# validate_xlsx.sh SCHEMA_DIR BOOK.xlsx...: validates every XML part of each workbook with
# xmllint against the ECMA-376 transitional schemas in SCHEMA_DIR. Prints one line per
# invalid part with the first schema message and exits 1 when any part is invalid.
# docProps/core.xml is skipped (its Dublin Core schemas are not in the set);
# xml:space="preserve" is removed from <t> first, which the schema set types as a bare string.
set -u
schemas=$1; shift
command -v xmllint >/dev/null || { echo "xmllint missing (Debian libxml2-utils)" >&2; exit 2; }
command -v unzip >/dev/null || { echo "unzip missing" >&2; exit 2; }
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
parts=0; bad=0; n=0
for book in "$@"; do
  n=$((n + 1)); dir=$work/$n; mkdir -p "$dir"
  unzip -oq "$book" -d "$dir" || { echo "$book: not a readable zip package"; bad=$((bad + 1)); continue; }
  while IFS= read -r part; do
    rel=${part#"$dir"/}
    case "$rel" in
      docProps/core.xml) continue ;;
      '[Content_Types].xml') xsd=opc-contentTypes.xsd ;;
      *.rels) xsd=opc-relationships.xsd ;;
      docProps/app.xml) xsd=shared-documentPropertiesExtended.xsd ;;
      xl/charts/*) xsd=dml-chart.xsd ;;
      xl/theme/*) xsd=dml-main.xsd ;;
      xl/drawings/*) if grep -q '<c:userShapes' "$part"; then xsd=dml-chart.xsd; else xsd=dml-spreadsheetDrawing.xsd; fi ;;
      *) xsd=sml.xsd ;;
    esac
    parts=$((parts + 1))
    sed -i 's/<t xml:space="preserve">/<t>/g' "$part"
    if ! xmllint --noout --schema "$schemas/$xsd" "$part" >/dev/null 2>"$work/err"; then
      bad=$((bad + 1))
      echo "$(basename "$book"):$rel: $(grep -m1 -v 'fails to validate' "$work/err" | cut -c1-300)"
    fi
  done < <(find "$dir" -type f \( -name '*.xml' -o -name '*.rels' \) | sort)
done
echo "$((parts - bad)) of $parts parts valid in $n workbooks"
[ "$bad" = 0 ]
