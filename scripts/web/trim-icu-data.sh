#!/usr/bin/env bash
# Trims ICU's data package to what the game's date texts need: the locales the game is offered
# in (platform/locale/KnownLocales.cpp) with every locale they fall back to, in the main tree and
# in curr/ (date formatting builds a number format), plus the items that belong to no locale
# (zones, plurals, normalisation, ...). Each tree's res_index is rebuilt to list only the kept
# locales, so that ICU's list of available locales names no locale that is not shipped.
#   trim-icu-data.sh FULL.dat TRIMMED.dat SCRATCH_DIR
set -euo pipefail
full=$1 out=$2 scratch=$3
repo=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$scratch"
mkdir -p "$scratch/items"
icupkg -l "$full" | sort >"$scratch/all.txt"
for tree in $(grep / "$scratch/all.txt" | cut -d/ -f1 | sort -u); do mkdir -p "$scratch/items/$tree"; done
icupkg -x "$scratch/all.txt" -d "$scratch/items" "$full"

tags=$(sed -n '/kKnownLocaleTags/,/};/p' "$repo/platform/locale/KnownLocales.cpp" |
  grep -o '"[A-Za-z-]*"' | tr -d '"' | tr - _)
[[ -n "$tags" ]] || { echo "no locale tags found in KnownLocales.cpp" >&2; exit 1; }
locale_item='^([a-z]{2,3}|root)(_[A-Za-z0-9]+)*\.res$'

has() { grep -qxF "$1" "$scratch/all.txt"; }
parent_of() {  # an explicit %%Parent, else the name without its last part
  local tree=$1 name=$2 explicit
  explicit=$(derb -c -s "$scratch/items/$tree" "$name.res" 2>/dev/null |
    sed -n 's/^ *%%Parent *{ *"\([^"]*\)" *}.*/\1/p' | head -n 1)
  if [[ -n "$explicit" ]]; then echo "$explicit"
  elif [[ "$name" == *_* ]]; then echo "${name%_*}"
  else echo root
  fi
}

: >"$scratch/keep.txt"
for tree in "" curr; do
  prefix=${tree:+$tree/}
  kept=()
  for tag in $tags; do
    lang=${tag%%_*} region=${tag#*_}
    # zh_CN is an alias of zh_Hans_CN: start from the script forms that exist as well.
    starts=("$tag")
    for item in $(grep -E "^${prefix}${lang}_[A-Z][a-z]{3}_${region}\.res$" "$scratch/all.txt" || true); do
      item=${item#"$prefix"}
      starts+=("${item%.res}")
    done
    for name in "${starts[@]}"; do
      while [[ "$name" != root ]]; do
        if has "$prefix$name.res"; then
          kept+=("$name")
        fi
        name=$(parent_of "$tree" "$name")
      done
    done
  done
  mapfile -t kept < <(printf '%s\n' "${kept[@]}" | sort -u)
  for name in root pool "${kept[@]}"; do
    has "$prefix$name.res" && echo "$prefix$name.res" >>"$scratch/keep.txt"
  done
  {
    echo "res_index:table(nofallback) {"
    echo "    InstalledLocales:table {"
    for name in "${kept[@]}"; do echo "        $name {\"\"}"; done
    echo "    }"
    echo "}"
  } >"$scratch/res_index.txt"
  genrb -q -d "$scratch/items/$tree" "$scratch/res_index.txt"
  echo "${prefix}res_index.res" >>"$scratch/keep.txt"
  echo "${tree:-main} tree: ${kept[*]}"
done
# The curr tree's bundles name every currency of the world in their language, while the game
# formats no money (a number format looks up the locale's own currency at most): they keep the
# currencies of the regions of the game's locales, and are rebuilt on their own, without the
# tree's shared pool of keys.
currencies="USD GBP EUR BRL TRY RUB PLN JPY KRW CNY EGP"
mkdir -p "$scratch/curr-text"
for item in $(grep '^curr/' "$scratch/keep.txt" | grep -vxE 'curr/(pool|res_index)\.res'); do
  name=$(basename "$item" .res)
  derb -s "$scratch/items/curr" -d "$scratch/curr-text" "$name.res"
  awk -v keep="$currencies" '
    BEGIN { n = split(keep, codes, " "); for (i = 1; i <= n; i++) wanted[codes[i]] = 1 }
    /^    [A-Za-z%]/ { table = $0; sub(/^ +/, "", table) }
    /^    [A-Za-z%]/ { per_currency = table ~ /^Currenc(ies|yPlurals)/ }
    skipping { if ($0 ~ /^        \}/) skipping = 0; next }
    per_currency && /^        [A-Z][A-Z][A-Z] *\{/ && !(substr($0, 9, 3) in wanted) {
      if ($0 ~ /\{ *$/) skipping = 1
      next
    }
    { print }' "$scratch/curr-text/$name.txt" >"$scratch/curr-text/$name.kept.txt"
  genrb -q -s "$scratch/curr-text" -d "$scratch/items/curr" "$name.kept.txt"
done
grep -vxF curr/pool.res "$scratch/keep.txt" >"$scratch/keep-without-pool.txt"
mv "$scratch/keep-without-pool.txt" "$scratch/keep.txt"

# The main tree's bundles hold every calendar system's names and patterns; the game's date
# texts are Gregorian in every locale it is offered in (none of them defaults to another
# calendar), so each kept bundle keeps its Gregorian calendar and the generic one that it falls
# back to. Rebuilt with the tree's pool of keys, which stays. The root bundle stays whole (derb
# cannot dump all of it), as does any other that derb cannot dump.
mkdir -p "$scratch/main-text"
for item in $(grep -v / "$scratch/keep.txt" | grep -E "$locale_item" | grep -vxE "(root|res_index)\.res"); do
  name=$(basename "$item" .res)
  (cd "$scratch/items" && derb -d "$scratch/main-text" "./$name.res" 2>/dev/null)
  # A bundle that derb could not dump to its last brace stays as it is.
  [[ "$(tail -n 1 "$scratch/main-text/$name.txt" 2>/dev/null)" == "}" ]] || continue
  awk '
    /^    calendar *\{ *$/ { incal = 1; print; next }
    incal && /^    \}/ { incal = 0 }
    incal && skipping { if ($0 ~ /^        \}/) skipping = 0; next }
    incal && /^        [^ }]/ {
      calendar = $0; sub(/^ +/, "", calendar); sub(/[:{ ].*/, "", calendar)
      if (calendar != "gregorian" && calendar != "generic" && calendar != "default") {
        if ($0 ~ /\{ *$/) skipping = 1
        next
      }
    }
    { print }' "$scratch/main-text/$name.txt" >"$scratch/main-text/$name.kept.txt"
  genrb -q -s "$scratch/main-text" -d "$scratch/items" --usePoolBundle "$scratch/items" \
    "$name.kept.txt"
done

# Items of no locale in the main tree (the other trees are left out whole), except the res_index
# rebuilt above and those of APIs the game never calls. Codepage converters (.cnv), stringprep
# profiles (.spp) and spoof-check confusables (.cfu) go by their kind, the rest by name:
unused_items=(
  cnvalias.icu                                  # converter aliases (texts are UTF-8: no data)
  unames.icu                                    # character names
  nfkc.nrm nfkc_cf.nrm uts46.nrm                # normalisation but NFC (in ICU's code), IDNA
  ulayout.icu uemoji.icu                        # layout and emoji character properties
  langInfo.res                                  # locale matching
  metaZones.res windowsZones.res                # zone names, Windows ids: the texts name no zone
  zoneinfo64.res                                # the zone database: the texts' zone is made in code
  units.res grammaticalFeatures.res             # measure units
  plurals.res pluralRanges.res                  # plural rules
  dayPeriods.res                                # "in the morning": the texts say AM/PM
  genderList.res currencyNumericCodes.res       # list genders, numeric currency codes
)
printf '%s\n' "${unused_items[@]}" >"$scratch/unused.txt"
grep -v / "$scratch/all.txt" | grep -vE "$locale_item" | grep -vE '\.(cnv|spp|cfu)$' |
  grep -vxFf "$scratch/unused.txt" >>"$scratch/keep.txt" || true

# The supplemental data keeps what dates, numbers and locale fallback read; the tables of
# territories' languages and populations, subdivisions, language matching and currency codes go.
supplemental_unused="territoryInfo|languageData|subdivisionContainment|languageMatchingNew|codeMappingsCurrency"
(cd "$scratch/items" && derb -d "$scratch/main-text" ./supplementalData.res 2>/dev/null)
if [[ "$(tail -n 1 "$scratch/main-text/supplementalData.txt" 2>/dev/null)" == "}" ]]; then
  awk -v unused="^($supplemental_unused)\$" '
    /^    [A-Za-z]/ { table = $1; sub(/[:{].*/, "", table); dropping = table ~ unused }
    dropping { if ($0 ~ /^    \}/) dropping = 0; next }
    { print }' "$scratch/main-text/supplementalData.txt" >"$scratch/main-text/supplementalData.kept.txt"
  genrb -q -s "$scratch/main-text" -d "$scratch/items" supplementalData.kept.txt
fi

rm -f "$out"
icupkg -tl -a "$scratch/keep.txt" -s "$scratch/items" new "$out"
echo "kept $(wc -l <"$scratch/keep.txt") of $(wc -l <"$scratch/all.txt") items: $(stat -c %s "$out") bytes"
