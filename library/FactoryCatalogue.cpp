/*
 * Holds the fixed text of the factory library as three constant tables: the category names, the
 * tag vocabulary, and one row per factory program giving its category, its tag list and its
 * display name. All three are arrays of string literals with static storage, so the pointers stay
 * valid for the whole run and nothing needs building or freeing. A program's row is found by its
 * factory index, which is its position in factoryCatalogue. The rows write their category and tags
 * with the same spellings as the two word lists above them, so a row can be matched to list
 * entries by plain string comparison.
 */
#include "library/FactoryCatalogue.h"

// Category names, with the six bass groups first and the other sound families after them. Each
// name is one whole string, so the slash and ampersand in "Bass / Sub & 808" are part of the text
// and not separators. A catalogue row must repeat a name character for character, including the
// spaces around the slash. The array is sized by kNumFactoryCategories. Aggregate initialization
// gives any slot past the listed strings a null pointer, and listing more strings than slots will
// not compile, so a new category needs the count and this list changed together.
const std::array<const char*, kNumFactoryCategories> factoryCategories {
    "Bass / Heavy",
    "Bass / Sub & 808",
    "Bass / Reese",
    "Bass / Growl & Vowel",
    "Bass / Motion",
    "Bass / Plucked",
    "Leads",
    "Plucks",
    "Keys",
    "Pads",
    "Sequences",
    "Atmospheres & Textures",
    "FX",
    "Experimental",
};

// The tag vocabulary, of which 45 words are listed. A catalogue row keeps its tags in one string
// joined by a semicolon and a space, as in "Growl; Talking; Vowel; Sync" for row 70. Splitting a
// row must break on the semicolon and trim the space, not break on spaces, because "Odd Rhythm" is
// a single tag with a space inside it. Tag order within a row is not fixed: row 426 lists Growl
// before Vowel and row 427 lists Vowel before Growl. Like the category list, this array is sized
// by its count constant, and any unfilled slot holds a null pointer.
const std::array<const char*, kNumFactoryTagWords> factoryTagWords {
    "Sub", "Sync", "Lead", "Fold", "Experimental", "FM", "Ring", "Motion",
    "Heavy", "Plucked", "Growl", "Talking", "Vowel", "Keys", "Pad", "Bell",
    "808", "Reese", "Texture", "Drone", "Noise", "Sequence", "Glide", "Percussive",
    "Digital", "Unison", "Pitch", "Gate", "Morph", "Odd Rhythm", "Metallic", "Distorted",
    "Delay", "Filtered", "Mono", "Wide", "Chorus", "Phaser", "Dark", "Rhythmic",
    "Flanger", "Bright", "Reverb", "Evolving", "Atmospheric",
};

// Rows 0 to 5 describe the built-in programs; row r is factory index r.
const std::array<FactoryCatalogueEntry, kNumFactoryPrograms> factoryCatalogue { {
    { "Bass / Sub & 808",       "Sub; Sync",                             "Init sine" }, // 0
    { "Leads",                  "Lead; Sync",                            "Bent / asymmetric" }, // 1
    { "Leads",                  "Lead; Fold; Sync",                      "Sync / fold" }, // 2
    { "Leads",                  "Lead; Sync",                            "Phase modulation" }, // 3
    { "Experimental",           "Experimental; FM; Ring; Sync",          "FM / ring" }, // 4
    { "Bass / Motion",          "Motion; Fold; Sync",                    "Moving sculpture" }, // 5
    { "Bass / Sub & 808",       "Sub; Sync",                             "Round Foundation" }, // 6
    { "Bass / Motion",          "Motion; Sync",                          "Rubber Thumb" }, // 7
    { "Bass / Heavy",           "Heavy; Fold; Sync",                     "Folded Oak" }, // 8
    { "Bass / Plucked",         "Plucked; Sync",                         "Square Root" }, // 9
    { "Bass / Motion",          "Motion; Sync",                          "Reed Pressure" }, // 10
    { "Bass / Heavy",           "Heavy; Sync",                           "Octave Engine" }, // 11
    { "Bass / Heavy",           "Heavy; Sync",                           "Iron Cable" }, // 12
    { "Bass / Sub & 808",       "Sub; Sync",                             "Low Voltage" }, // 13
    { "Bass / Heavy",           "Heavy; Sync",                           "Hollow Anchor" }, // 14
    { "Bass / Plucked",         "Plucked; Sync",                         "Snapped String" }, // 15
    { "Bass / Growl & Vowel",   "Growl; Talking; Sync",                  "Talking Coil" }, // 16
    { "Bass / Motion",          "Motion; Fold; Sync",                    "Tidal Fold" }, // 17
    { "Bass / Motion",          "Motion; Sync",                          "Sawtooth Walker" }, // 18
    { "Bass / Motion",          "Motion; Sync",                          "Tripwire" }, // 19
    { "Bass / Growl & Vowel",   "Growl; Vowel; Sync",                    "Vowel Crusher" }, // 20
    { "Bass / Motion",          "Motion; Sync",                          "Reverse Current" }, // 21
    { "Bass / Motion",          "Motion; Sync",                          "Grit Pendulum" }, // 22
    { "Bass / Motion",          "Motion; Sync",                          "Ratchet Jaw" }, // 23
    { "Bass / Motion",          "Motion; Sync",                          "Deep Breather" }, // 24
    { "Bass / Plucked",         "Plucked; Sync",                         "Copper Knock" }, // 25
    { "Leads",                  "Lead; Sync",                            "Narrow Beam" }, // 26
    { "Leads",                  "Lead; Sync",                            "Sync Flare" }, // 27
    { "Leads",                  "Lead; Sync",                            "Pocket Brass" }, // 28
    { "Leads",                  "Lead; Sync",                            "Singing Wire" }, // 29
    { "Leads",                  "Lead; Fold; Sync",                      "Folded Ribbon" }, // 30
    { "Leads",                  "Lead; Vowel; Sync",                     "Formant Call" }, // 31
    { "Leads",                  "Lead; Sync",                            "Fifth Signal" }, // 32
    { "Leads",                  "Lead; Sync",                            "Chrome Whistle" }, // 33
    { "Leads",                  "Lead; Sync",                            "Split Octave" }, // 34
    { "Leads",                  "Lead; Sync",                            "Two Way Beacon" }, // 35
    { "Plucks",                 "Plucked; Sync",                         "Glass Seed" }, // 36
    { "Keys",                   "Keys; Sync",                            "Thumb Piano" }, // 37
    { "Plucks",                 "Plucked; Sync",                         "Wire Harp" }, // 38
    { "Plucks",                 "Plucked; Sync",                         "Bamboo Tick" }, // 39
    { "Plucks",                 "Plucked; Sync",                         "Prism Drop" }, // 40
    { "Keys",                   "Keys; Sync",                            "Felt Bead" }, // 41
    { "Plucks",                 "Plucked; Sync",                         "Needle Sync" }, // 42
    { "Plucks",                 "Plucked; Sync",                         "Paper Spring" }, // 43
    { "Plucks",                 "Plucked; Sync",                         "Hollow Pebble" }, // 44
    { "Plucks",                 "Plucked; Vowel; Sync",                  "Vowel Droplet" }, // 45
    { "Keys",                   "Keys; Sync",                            "Soft Tines" }, // 46
    { "Keys",                   "Keys; Sync",                            "Fifth Register" }, // 47
    { "Keys",                   "Keys; Sync",                            "Hollow Chords" }, // 48
    { "Keys",                   "Keys; Ring; Sync",                      "Metal Tines" }, // 49
    { "Keys",                   "Keys; Sync",                            "Pulse Clavier" }, // 50
    { "Keys",                   "Keys; Sync",                            "Porcelain" }, // 51
    { "Keys",                   "Keys; Vowel; Sync",                     "Vowel Keys" }, // 52
    { "Keys",                   "Keys; Fold; Sync",                      "Folding Piano" }, // 53
    { "Pads",                   "Pad; Sync",                             "Slow Tide" }, // 54
    { "Pads",                   "Pad; Vowel; Sync",                      "Breathing Choir" }, // 55
    { "Pads",                   "Pad; Sync",                             "Glass Horizon" }, // 56
    { "Pads",                   "Pad; Sync",                             "Reed Cloud" }, // 57
    { "Pads",                   "Pad; Sync",                             "Far Harmonics" }, // 58
    { "Pads",                   "Pad; Sync",                             "Fifth Veil" }, // 59
    { "Pads",                   "Pad; Sync",                             "Amber Drift" }, // 60
    { "Pads",                   "Pad; Sync",                             "Distant Prism" }, // 61
    { "Experimental",           "Experimental; Sync",                    "Clockwork Jaw" }, // 62
    { "Experimental",           "Experimental; Ring; Sync",              "Broken Compass" }, // 63
    { "Experimental",           "Experimental; FM; Sync",                "Phase Creature" }, // 64
    { "Keys",                   "Keys; Bell; Sync",                      "Fractured Bell" }, // 65
    { "Bass / Sub & 808",       "Sub; Sync",                             "SUB - Floor Pressure" }, // 66
    { "Bass / Sub & 808",       "Sub; 808; Sync",                        "808 - Pitch Drop" }, // 67
    { "Bass / Reese",           "Reese; Sync",                           "REESE - Beating Saws" }, // 68
    { "Bass / Growl & Vowel",   "Growl; Sync",                           "SYNC - Rubber Mouth" }, // 69
    { "Bass / Growl & Vowel",   "Growl; Talking; Vowel; Sync",           "VOWEL - Talking Throat" }, // 70
    { "Bass / Heavy",           "Heavy; FM; Sync",                       "FM - Rusted Wire" }, // 71
    { "Bass / Heavy",           "Heavy; Ring; Sync",                     "RING - Broken Droid" }, // 72
    { "Bass / Plucked",         "Plucked; Sync",                         "PLUCK - Wood Knock" }, // 73
    { "Atmospheres & Textures", "Texture; Drone; Sync",                  "DRONE - Undertow" }, // 74
    { "Bass / Motion",          "Motion; Sync",                          "PULSE - Square Chopper" }, // 75
    { "Bass / Heavy",           "Heavy; Noise; Sync",                    "NOISE - Sandblaster" }, // 76
    { "Bass / Heavy",           "Heavy; Fold; Sync",                     "FOLD - Torn Cone" }, // 77
    { "Sequences",              "Sequence; Sync",                        "SEQ - Octave Stairs" }, // 78
    { "Sequences",              "Sequence; Sync",                        "SEQ - Ratchet Teeth" }, // 79
    { "Bass / Sub & 808",       "Sub; Glide; Sync",                      "GLIDE - Elastic Sub" }, // 80
    { "Sequences",              "Sequence; Sync",                        "SEQ - Call Response" }, // 81
    { "FX",                     "Percussive; Sync",                      "SHOT - Laser Kick" }, // 82
    { "Sequences",              "Sequence; Sync",                        "SEQ - Minor Machine" }, // 83
    { "Bass / Motion",          "Motion; Sync",                          "FREE - Orbiting Reed" }, // 84
    { "Bass / Motion",          "Motion; Sync",                          "TOUCH - Pressure Beast" }, // 85
    { "Bass / Sub & 808",       "Sub; Sync",                             "LOW - Flint Kest" }, // 86
    { "Bass / Sub & 808",       "Sub; Sync",                             "LOW - Glass Wire" }, // 87
    { "Bass / Sub & 808",       "Sub; Sync",                             "LOW - Graphite Comb" }, // 88
    { "Bass / Sub & 808",       "Sub; Sync",                             "LOW - Lava Bloom" }, // 89
    { "Bass / Sub & 808",       "Sub; Sync",                             "LOW - Mercury Filament" }, // 90
    { "Bass / Sub & 808",       "Sub; Sync",                             "LOW - Opal Needle" }, // 91
    { "Bass / Sub & 808",       "Sub; 808; Sync",                        "DROP - Cobalt Kest" }, // 92
    { "Bass / Sub & 808",       "Sub; 808; Sync",                        "DROP - Ferro Hinge" }, // 93
    { "Bass / Sub & 808",       "Sub; 808; Sync",                        "DROP - Flint Orbit" }, // 94
    { "Bass / Sub & 808",       "Sub; 808; Sync",                        "DROP - Frost Spiral" }, // 95
    { "Bass / Sub & 808",       "Sub; 808; Sync",                        "DROP - Jade Valve" }, // 96
    { "Bass / Sub & 808",       "Sub; 808; Sync",                        "DROP - Lava Column" }, // 97
    { "Bass / Sub & 808",       "Sub; 808; Sync",                        "DROP - Neon Shell" }, // 98
    { "Bass / Sub & 808",       "Sub; 808; Sync",                        "DROP - Nickel Arc" }, // 99
    { "Bass / Sub & 808",       "Sub; 808; Sync",                        "DROP - Obsidian Engine" }, // 100
    { "Bass / Sub & 808",       "Sub; 808; Sync",                        "DROP - Onyx Lattice" }, // 101
    { "Bass / Sub & 808",       "Sub; 808; Sync",                        "DROP - Pearl Thread" }, // 102
    { "Bass / Sub & 808",       "Sub; 808; Sync",                        "DROP - Quartz Coil" }, // 103
    { "Bass / Sub & 808",       "Sub; 808; Sync",                        "DROP - Rust Furnace" }, // 104
    { "Bass / Sub & 808",       "Sub; 808; Sync",                        "DROP - Slate Shard" }, // 105
    { "Bass / Sub & 808",       "Sub; 808; Sync",                        "DROP - Steel Anchor" }, // 106
    { "Bass / Sub & 808",       "Sub; 808; Sync",                        "DROP - Sulfur Current" }, // 107
    { "Bass / Reese",           "Reese; Sync",                           "REESE - Amber Comb" }, // 108
    { "Bass / Reese",           "Reese; Sync",                           "REESE - Ferro Lens" }, // 109
    { "Bass / Reese",           "Reese; Sync",                           "REESE - Jade Arc" }, // 110
    { "Bass / Reese",           "Reese; Sync",                           "REESE - Slate Spring" }, // 111
    { "Bass / Motion",          "Motion; Sync",                          "PULSE - Offbeat" }, // 112
    { "Bass / Motion",          "Motion; Sync",                          "PULSE - Copper Valve" }, // 113
    { "Bass / Motion",          "Motion; Sync",                          "PULSE - Neon Anchor" }, // 114
    { "Bass / Motion",          "Motion; Sync",                          "PULSE - Steel Comb" }, // 115
    { "Bass / Heavy",           "Heavy; Fold; Sync",                     "FOLD - Ferro Pulse" }, // 116
    { "Bass / Heavy",           "Heavy; Fold; Sync",                     "FOLD - Mercury Prism" }, // 117
    { "Bass / Heavy",           "Heavy; Fold; Sync",                     "FOLD - Saffron Spiral" }, // 118
    { "Bass / Motion",          "Motion; Fold; Sync",                    "FOLD - Wire Bow" }, // 119
    { "Bass / Heavy",           "Heavy; Sync",                           "SYNC - Cobalt Thread" }, // 120
    { "Bass / Heavy",           "Heavy; Sync",                           "SYNC - Neon Comb" }, // 121
    { "Bass / Heavy",           "Heavy; Sync",                           "SYNC - Nickel Hinge" }, // 122
    { "Bass / Heavy",           "Heavy; Sync",                           "SYNC - Umber Arc" }, // 123
    { "Bass / Growl & Vowel",   "Growl; Vowel; Sync",                    "VOWEL - Cobalt Anchor" }, // 124
    { "Bass / Growl & Vowel",   "Growl; Vowel; Sync",                    "VOWEL - Copper Current" }, // 125
    { "Bass / Growl & Vowel",   "Growl; Vowel; Sync",                    "VOWEL - Ember Prism" }, // 126
    { "Bass / Growl & Vowel",   "Growl; Vowel; Sync",                    "VOWEL - Ferro Spring" }, // 127
    { "Bass / Growl & Vowel",   "Growl; Vowel; Sync",                    "VOWEL - Question" }, // 128
    { "Bass / Growl & Vowel",   "Growl; Vowel; Sync",                    "VOWEL - Jade Hinge" }, // 129
    { "Bass / Growl & Vowel",   "Growl; Vowel; Sync",                    "VOWEL - Nickel Lens" }, // 130
    { "Bass / Growl & Vowel",   "Growl; Vowel; Sync",                    "VOWEL - Opal Column" }, // 131
    { "Bass / Growl & Vowel",   "Growl; Vowel; Sync",                    "VOWEL - Steel Lattice" }, // 132
    { "Bass / Growl & Vowel",   "Growl; Talking; Sync",                  "THROAT - Basalt Spring" }, // 133
    { "Bass / Growl & Vowel",   "Growl; Talking; Sync",                  "THROAT - Ember Reed" }, // 134
    { "Bass / Growl & Vowel",   "Growl; Talking; Sync",                  "THROAT - Nickel Needle" }, // 135
    { "Bass / Growl & Vowel",   "Growl; Talking; Sync",                  "THROAT - Obsidian Shell" }, // 136
    { "Bass / Growl & Vowel",   "Growl; Talking; Sync",                  "THROAT - Quartz Pulse" }, // 137
    { "Bass / Heavy",           "Heavy; FM; Sync",                       "TZFM - Basalt Wire" }, // 138
    { "Bass / Heavy",           "Heavy; FM; Sync",                       "TZFM - Cobalt Comb" }, // 139
    { "Bass / Heavy",           "Heavy; FM; Sync",                       "TZFM - Ember Spiral" }, // 140
    { "Bass / Heavy",           "Heavy; FM; Sync",                       "TZFM - Glass Rail" }, // 141
    { "Bass / Heavy",           "Heavy; FM; Sync",                       "TZFM - Graphite Valve" }, // 142
    { "Bass / Heavy",           "Heavy; FM; Sync",                       "TZFM - Indigo Column" }, // 143
    { "Bass / Heavy",           "Heavy; FM; Sync",                       "TZFM - Ivory Halo" }, // 144
    { "Keys",                   "Keys; FM; Sync",                        "TZFM - Tuning Fork" }, // 145
    { "Bass / Heavy",           "Heavy; FM; Sync",                       "TZFM - Nickel Pulse" }, // 146
    { "Bass / Heavy",           "Heavy; FM; Sync",                       "TZFM - Obsidian Thread" }, // 147
    { "Bass / Heavy",           "Heavy; FM; Sync",                       "TZFM - Steel Prism" }, // 148
    { "Bass / Heavy",           "Heavy; FM; Sync",                       "TZFM - Sulfur Spring" }, // 149
    { "Bass / Heavy",           "Heavy; FM; Sync",                       "TZFM - Umber Flare" }, // 150
    { "Bass / Heavy",           "Heavy; FM; Ring; Sync",                 "METAL - Crystal Rail" }, // 151
    { "Bass / Heavy",           "Heavy; FM; Ring; Sync",                 "METAL - Ember Valve" }, // 152
    { "Bass / Heavy",           "Heavy; FM; Ring; Sync",                 "METAL - Ferro Column" }, // 153
    { "Bass / Heavy",           "Heavy; FM; Ring; Sync",                 "METAL - Flint Halo" }, // 154
    { "Bass / Heavy",           "Heavy; FM; Ring; Sync",                 "METAL - Glass Shell" }, // 155
    { "Bass / Heavy",           "Heavy; FM; Ring; Sync",                 "METAL - Ivory Lattice" }, // 156
    { "Bass / Heavy",           "Heavy; FM; Ring; Sync",                 "METAL - Jade Pulse" }, // 157
    { "Bass / Heavy",           "Heavy; FM; Ring; Sync",                 "METAL - Obsidian Anchor" }, // 158
    { "Bass / Heavy",           "Heavy; FM; Ring; Sync",                 "METAL - Quartz Spring" }, // 159
    { "Bass / Heavy",           "Heavy; Ring; Sync",                     "ROBOT - Amber Valve" }, // 160
    { "Bass / Plucked",         "Plucked; Ring; Sync",                   "ROBOT - Relay" }, // 161
    { "Bass / Heavy",           "Heavy; Ring; Sync",                     "ROBOT - Copper Needle" }, // 162
    { "Bass / Heavy",           "Heavy; Ring; Sync",                     "ROBOT - Ember Arc" }, // 163
    { "Bass / Heavy",           "Heavy; Ring; Sync",                     "ROBOT - Glass Thread" }, // 164
    { "Bass / Heavy",           "Heavy; Ring; Sync",                     "ROBOT - Graphite Coil" }, // 165
    { "Bass / Heavy",           "Heavy; Ring; Sync",                     "ROBOT - Lava Anchor" }, // 166
    { "Keys",                   "Keys; Ring; Sync",                      "ROBOT - Dial Tone" }, // 167
    { "Bass / Heavy",           "Heavy; Ring; Sync",                     "ROBOT - Umber Lens" }, // 168
    { "Bass / Heavy",           "Heavy; Digital; Sync",                  "DIGITAL - Amber Arc" }, // 169
    { "Bass / Heavy",           "Heavy; Digital; Sync",                  "DIGITAL - Crystal Thread" }, // 170
    { "Bass / Heavy",           "Heavy; Digital; Sync",                  "DIGITAL - Flint Loop" }, // 171
    { "Bass / Heavy",           "Heavy; Digital; Sync",                  "DIGITAL - Frost Shard" }, // 172
    { "Bass / Heavy",           "Heavy; Digital; Sync",                  "DIGITAL - Pearl Spiral" }, // 173
    { "Bass / Motion",          "Motion; Glide; Sync",                   "SLIDE - Ember Current" }, // 174
    { "Bass / Motion",          "Motion; Glide; Sync",                   "SLIDE - Frost Spring" }, // 175
    { "Bass / Motion",          "Motion; Glide; Sync",                   "SLIDE - Graphite Flare" }, // 176
    { "Bass / Motion",          "Motion; Glide; Sync",                   "SLIDE - Jade Wire" }, // 177
    { "Bass / Plucked",         "Plucked; Percussive; Sync",             "KNOCK - Basalt Hive" }, // 178
    { "Bass / Plucked",         "Plucked; Percussive; Sync",             "KNOCK - Ember Flare" }, // 179
    { "Bass / Plucked",         "Plucked; Percussive; Sync",             "KNOCK - Flint Reed" }, // 180
    { "Bass / Plucked",         "Plucked; Percussive; Sync",             "KNOCK - Glass Comb" }, // 181
    { "Bass / Plucked",         "Plucked; Percussive; Sync",             "KNOCK - Graphite Hinge" }, // 182
    { "Bass / Plucked",         "Plucked; Percussive; Sync",             "KNOCK - Mercury Lens" }, // 183
    { "Bass / Plucked",         "Plucked; Percussive; Sync",             "KNOCK - Neon Valve" }, // 184
    { "Bass / Plucked",         "Plucked; Percussive; Sync",             "KNOCK - Onyx Needle" }, // 185
    { "Bass / Plucked",         "Plucked; Percussive; Sync",             "KNOCK - Opal Shell" }, // 186
    { "Bass / Plucked",         "Plucked; Percussive; Sync",             "KNOCK - Pearl Arc" }, // 187
    { "Bass / Plucked",         "Plucked; Percussive; Sync",             "KNOCK - Rust Lattice" }, // 188
    { "Bass / Plucked",         "Plucked; Percussive; Sync",             "KNOCK - Saffron Pulse" }, // 189
    { "Bass / Plucked",         "Plucked; Percussive; Sync",             "KNOCK - Slate Thread" }, // 190
    { "Bass / Plucked",         "Plucked; Percussive; Sync",             "KNOCK - Sulfur Furnace" }, // 191
    { "Atmospheres & Textures", "Texture; Noise; Sync",                  "GRAIN - Amber Flare" }, // 192
    { "Atmospheres & Textures", "Texture; Noise; Sync",                  "GRAIN - Copper Wire" }, // 193
    { "Atmospheres & Textures", "Texture; Noise; Sync",                  "GRAIN - Crystal Comb" }, // 194
    { "Atmospheres & Textures", "Texture; Noise; Sync",                  "GRAIN - Ferro Orbit" }, // 195
    { "Atmospheres & Textures", "Texture; Noise; Sync",                  "GRAIN - Jade Column" }, // 196
    { "Atmospheres & Textures", "Texture; Noise; Sync",                  "GRAIN - Lava Halo" }, // 197
    { "Atmospheres & Textures", "Texture; Noise; Sync",                  "GRAIN - Mercury Needle" }, // 198
    { "Atmospheres & Textures", "Texture; Noise; Sync",                  "GRAIN - Obsidian Lattice" }, // 199
    { "Atmospheres & Textures", "Texture; Noise; Sync",                  "GRAIN - Opal Thread" }, // 200
    { "Atmospheres & Textures", "Texture; Noise; Sync",                  "GRAIN - Pearl Coil" }, // 201
    { "Atmospheres & Textures", "Texture; Noise; Sync",                  "GRAIN - Rust Loop" }, // 202
    { "Atmospheres & Textures", "Texture; Noise; Sync",                  "GRAIN - Slate Anchor" }, // 203
    { "Atmospheres & Textures", "Texture; Noise; Sync",                  "GRAIN - Sulfur Hive" }, // 204
    { "FX",                     "Percussive; Noise; Sync",               "GRAIN - Brush Stroke" }, // 205
    { "Atmospheres & Textures", "Texture; Noise; Sync",                  "GRAIN - Umber Spring" }, // 206
    { "Atmospheres & Textures", "Texture; Drone; Sync",                  "DRONE - Amber Hinge" }, // 207
    { "Atmospheres & Textures", "Texture; Drone; Sync",                  "DRONE - Cobalt Spiral" }, // 208
    { "Atmospheres & Textures", "Texture; Drone; Sync",                  "DRONE - Ferro Rail" }, // 209
    { "Atmospheres & Textures", "Texture; Drone; Sync",                  "DRONE - Flint Valve" }, // 210
    { "Atmospheres & Textures", "Texture; Drone; Sync",                  "DRONE - Frost Column" }, // 211
    { "Atmospheres & Textures", "Texture; Drone; Sync",                  "DRONE - Glass Halo" }, // 212
    { "Atmospheres & Textures", "Texture; Drone; Sync",                  "DRONE - Lava Lattice" }, // 213
    { "Atmospheres & Textures", "Texture; Drone; Sync",                  "DRONE - Mercury Pulse" }, // 214
    { "Atmospheres & Textures", "Texture; Drone; Sync; Unison",          "DRONE - Tide Pool" }, // 215
    { "Atmospheres & Textures", "Texture; Drone; Sync",                  "DRONE - Neon Coil" }, // 216
    { "Atmospheres & Textures", "Texture; Drone; Sync",                  "DRONE - Nickel Furnace" }, // 217
    { "Atmospheres & Textures", "Texture; Drone; Sync",                  "DRONE - Fault Line" }, // 218
    { "Atmospheres & Textures", "Texture; Drone; Sync",                  "DRONE - Pearl Current" }, // 219
    { "Atmospheres & Textures", "Texture; Drone; Sync",                  "DRONE - Saffron Spring" }, // 220
    { "Atmospheres & Textures", "Texture; Drone; Sync",                  "DRONE - Sulfur Kest" }, // 221
    { "Atmospheres & Textures", "Texture; Drone; Sync",                  "DRONE - Tin Reed" }, // 222
    { "Sequences",              "Sequence; Pitch; Sync",                 "STEP - Basalt Rail" }, // 223
    { "Sequences",              "Sequence; Pitch; Sync",                 "STEP - Ember Needle" }, // 224
    { "Sequences",              "Sequence; Pitch; Sync",                 "STEP - Five Stones" }, // 225
    { "Sequences",              "Sequence; Pitch; Sync",                 "STEP - Sulfur Orbit" }, // 226
    { "Sequences",              "Sequence; Gate; Sync",                  "CHOP - Amber Needle" }, // 227
    { "Sequences",              "Sequence; Gate; Sync",                  "CHOP - Ember Pulse" }, // 228
    { "Sequences",              "Sequence; Gate; Sync",                  "CHOP - Flint Coil" }, // 229
    { "Sequences",              "Sequence; Gate; Sync",                  "CHOP - Glass Loop" }, // 230
    { "Sequences",              "Sequence; Gate; Sync",                  "CHOP - Indigo Anchor" }, // 231
    { "Sequences",              "Sequence; Gate; Sync",                  "CHOP - Ivory Current" }, // 232
    { "Sequences",              "Sequence; Gate; Sync",                  "CHOP - Lava Prism" }, // 233
    { "Sequences",              "Sequence; Gate; Sync",                  "CHOP - Mercury Spring" }, // 234
    { "Sequences",              "Sequence; Gate; Sync",                  "CHOP - Mica Circuit" }, // 235
    { "Sequences",              "Sequence; Gate; Sync",                  "CHOP - Neon Flare" }, // 236
    { "Sequences",              "Sequence; Gate; Sync",                  "CHOP - Obsidian Reed" }, // 237
    { "Sequences",              "Sequence; Gate; Sync",                  "CHOP - Pearl Hinge" }, // 238
    { "Sequences",              "Sequence; Gate; Sync",                  "CHOP - Saffron Bloom" }, // 239
    { "Sequences",              "Sequence; Gate; Sync",                  "CHOP - Steel Lens" }, // 240
    { "Sequences",              "Sequence; Gate; Sync",                  "CHOP - Tin Valve" }, // 241
    { "Sequences",              "Sequence; Gate; Sync",                  "CHOP - Zinc Halo" }, // 242
    { "Sequences",              "Sequence; Morph; Sync",                 "MORPH - Cobalt Coil" }, // 243
    { "Sequences",              "Sequence; Morph; Sync",                 "MORPH - Ember Shard" }, // 244
    { "Sequences",              "Sequence; Morph; Sync",                 "MORPH - Neon Hinge" }, // 245
    { "Sequences",              "Sequence; Morph; Sync",                 "MORPH - Onyx Bloom" }, // 246
    { "Sequences",              "Sequence; Morph; Sync",                 "MORPH - Quartz Rail" }, // 247
    { "Sequences",              "Sequence; Morph; Sync",                 "MORPH - Saffron Column" }, // 248
    { "Sequences",              "Sequence; Morph; Sync",                 "MORPH - Steel Needle" }, // 249
    { "Sequences",              "Sequence; Odd Rhythm; Sync",            "ODD - Amber Shard" }, // 250
    { "Sequences",              "Sequence; Odd Rhythm; Sync",            "ODD - Cobalt Current" }, // 251
    { "Sequences",              "Sequence; Odd Rhythm; Sync",            "ODD - Six Against Five" }, // 252
    { "Sequences",              "Sequence; Odd Rhythm; Sync",            "ODD - Ember Spring" }, // 253
    { "Sequences",              "Sequence; Odd Rhythm; Sync",            "ODD - Frost Kest" }, // 254
    { "Sequences",              "Sequence; Odd Rhythm; Sync",            "ODD - Glass Reed" }, // 255
    { "Sequences",              "Sequence; Odd Rhythm; Sync",            "ODD - Neon Lens" }, // 256
    { "Sequences",              "Sequence; Odd Rhythm; Sync",            "ODD - Quartz Shell" }, // 257
    { "Sequences",              "Sequence; Odd Rhythm; Sync",            "ODD - Rust Arc" }, // 258
    { "Sequences",              "Sequence; Odd Rhythm; Sync",            "ODD - Zinc Loop" }, // 259
    { "Leads",                  "Lead; Sync",                            "LEAD - Mica Halo" }, // 260
    { "Leads",                  "Lead; Sync",                            "LEAD - Neon Needle" }, // 261
    { "Leads",                  "Lead; Sync",                            "LEAD - Obsidian Arc" }, // 262
    { "Leads",                  "Lead; Sync",                            "LEAD - Pearl Pulse" }, // 263
    { "Keys",                   "Keys; Sync",                            "KEY - Amber Wire" }, // 264
    { "Keys",                   "Keys; Sync",                            "KEY - Basalt Comb" }, // 265
    { "Keys",                   "Keys; Sync",                            "KEY - Cobalt Hinge" }, // 266
    { "Keys",                   "Keys; Sync",                            "KEY - Ember Bloom" }, // 267
    { "Keys",                   "Keys; Sync",                            "KEY - Glass Valve" }, // 268
    { "Keys",                   "Keys; Sync",                            "KEY - Graphite Column" }, // 269
    { "Keys",                   "Keys; Sync",                            "KEY - Jade Shell" }, // 270
    { "Keys",                   "Keys; Sync",                            "KEY - Mica Lattice" }, // 271
    { "Keys",                   "Keys; Sync",                            "KEY - Nickel Thread" }, // 272
    { "Keys",                   "Keys; Sync",                            "KEY - Opal Loop" }, // 273
    { "Keys",                   "Keys; Sync",                            "KEY - Saffron Hive" }, // 274
    { "Keys",                   "Keys; Sync",                            "KEY - Sulfur Circuit" }, // 275
    { "Plucks",                 "Plucked; Sync",                         "PLUCK - Frost Shell" }, // 276
    { "Plucks",                 "Plucked; Sync",                         "PLUCK - Graphite Engine" }, // 277
    { "Plucks",                 "Plucked; Sync",                         "PLUCK - Ivory Pulse" }, // 278
    { "Plucks",                 "Plucked; Sync",                         "PLUCK - Mica Loop" }, // 279
    { "Plucks",                 "Plucked; Sync",                         "PLUCK - Nickel Anchor" }, // 280
    { "Plucks",                 "Plucked; Sync",                         "PLUCK - Opal Prism" }, // 281
    { "Plucks",                 "Plucked; Sync",                         "PLUCK - Saffron Kest" }, // 282
    { "Plucks",                 "Plucked; Sync",                         "PLUCK - Slate Reed" }, // 283
    { "Plucks",                 "Plucked; Sync",                         "PLUCK - Steel Wire" }, // 284
    { "Plucks",                 "Plucked; Sync",                         "PLUCK - Sulfur Comb" }, // 285
    { "Pads",                   "Pad; Sync",                             "PAD - Basalt Halo" }, // 286
    { "Pads",                   "Pad; Sync",                             "PAD - Cobalt Needle" }, // 287
    { "Pads",                   "Pad; Sync",                             "PAD - Ferro Lattice" }, // 288
    { "Pads",                   "Pad; Sync",                             "PAD - Glass Coil" }, // 289
    { "Pads",                   "Pad; Sync",                             "PAD - Indigo Loop" }, // 290
    { "Pads",                   "Pad; Sync",                             "PAD - Ivory Shard" }, // 291
    { "Pads",                   "Pad; Sync",                             "PAD - Lava Current" }, // 292
    { "Pads",                   "Pad; Sync",                             "PAD - Mica Prism" }, // 293
    { "Pads",                   "Pad; Sync",                             "PAD - Neon Spring" }, // 294
    { "Pads",                   "Pad; Sync",                             "PAD - Nickel Circuit" }, // 295
    { "Pads",                   "Pad; Sync",                             "PAD - Onyx Kest" }, // 296
    { "Pads",                   "Pad; Sync",                             "PAD - Quartz Comb" }, // 297
    { "Pads",                   "Pad; Sync",                             "PAD - Rust Hinge" }, // 298
    { "Pads",                   "Pad; Sync",                             "PAD - Slate Spiral" }, // 299
    { "Pads",                   "Pad; Sync",                             "PAD - Steel Bloom" }, // 300
    { "Pads",                   "Pad; Sync",                             "PAD - Sulfur Filament" }, // 301
    { "Bass / Plucked",         "Plucked; Morph; Sync",                  "MORPH - Thumbscrew" }, // 302
    { "Bass / Motion",          "Motion; Morph; Sync",                   "MORPH - Hollow Current" }, // 303
    { "Bass / Motion",          "Motion; Morph; Sync",                   "MORPH - Reed Transit" }, // 304
    { "Bass / Motion",          "Motion; Morph; Sync",                   "MORPH - Pulse Excavator" }, // 305
    { "Bass / Motion",          "Motion; Morph; Sync",                   "MORPH - Amber Chew" }, // 306
    { "Bass / Motion",          "Motion; Morph; Sync",                   "MORPH - Split Foundation" }, // 307
    { "Bass / Heavy",           "Heavy; Fold; Sync",                     "FOLD - Paper Anvil" }, // 308
    { "Bass / Heavy",           "Heavy; Fold; Sync",                     "FOLD - Brass Knuckle" }, // 309
    { "Bass / Heavy",           "Heavy; Fold; Sync",                     "FOLD - Broken Spring" }, // 310
    { "Bass / Heavy",           "Heavy; Fold; Sync",                     "FOLD - Saw Foundry" }, // 311
    { "Bass / Growl & Vowel",   "Growl; Fold; Sync",                     "FOLD - Throat Hammer" }, // 312
    { "Bass / Heavy",           "Heavy; Fold; Sync",                     "FOLD - Serrated Rubber" }, // 313
    { "Plucks",                 "Plucked; Sync",                         "PLUCK - Bent Bamboo" }, // 314
    { "Plucks",                 "Plucked; Sync",                         "PLUCK - Tin Thread" }, // 315
    { "Plucks",                 "Plucked; Sync",                         "PLUCK - Glass Nail" }, // 316
    { "Plucks",                 "Plucked; Sync",                         "PLUCK - Cork Circuit" }, // 317
    { "Plucks",                 "Plucked; Sync",                         "PLUCK - Elastic Pick" }, // 318
    { "Plucks",                 "Plucked; Sync",                         "PLUCK - Copper Dew" }, // 319
    { "Keys",                   "Keys; Bell; Sync",                      "BELL - Porcelain Orbit" }, // 320
    { "Keys",                   "Keys; Bell; Sync",                      "BELL - Steel Petal" }, // 321
    { "Keys",                   "Keys; Bell; Sync",                      "BELL - Hollow Lantern" }, // 322
    { "Keys",                   "Keys; Bell; Sync",                      "BELL - Prism Chime" }, // 323
    { "Keys",                   "Keys; Bell; Sync",                      "BELL - Clockwork Pearl" }, // 324
    { "Keys",                   "Keys; Bell; Sync",                      "BELL - Bronze Halo" }, // 325
    { "Leads",                  "Lead; Sync",                            "LEAD - Silk Razor" }, // 326
    { "Leads",                  "Lead; Sync",                            "LEAD - Cinder Flute" }, // 327
    { "Leads",                  "Lead; Sync",                            "LEAD - Neon Ribbon" }, // 328
    { "Leads",                  "Lead; Sync",                            "LEAD - Cross Reed" }, // 329
    { "Keys",                   "Keys; Sync",                            "LEAD - Drawbars" }, // 330
    { "Leads",                  "Lead; Sync",                            "LEAD - Narrow Horizon" }, // 331
    { "Pads",                   "Pad; Sync",                             "PAD - Linen Nebula" }, // 332
    { "Pads",                   "Pad; Sync",                             "PAD - Weather Front" }, // 333
    { "Pads",                   "Pad; Sync",                             "PAD - Breathing Porcelain" }, // 334
    { "Pads",                   "Pad; Sync",                             "PAD - Hollow Aurora" }, // 335
    { "Pads",                   "Pad; Sync",                             "PAD - Solar Gauze" }, // 336
    { "Pads",                   "Pad; Sync",                             "PAD - Distant Kest" }, // 337
    { "Sequences",              "Sequence; Sync",                        "SEQ - Staircase Alloy" }, // 338
    { "Sequences",              "Sequence; Sync",                        "SEQ - Pulse Mosaic" }, // 339
    { "Sequences",              "Sequence; Sync",                        "SEQ - Hollow Footsteps" }, // 340
    { "Sequences",              "Sequence; Sync",                        "SEQ - Tin Switchyard" }, // 341
    { "Sequences",              "Sequence; Sync",                        "SEQ - Organ Dominoes" }, // 342
    { "Sequences",              "Sequence; Sync",                        "SEQ - Rubber Escalator" }, // 343
    { "Atmospheres & Textures", "Texture; Sync",                         "TEXTURE - Foil Garden" }, // 344
    { "Atmospheres & Textures", "Texture; Sync",                         "TEXTURE - Wire Pollen" }, // 345
    { "Atmospheres & Textures", "Texture; Sync",                         "TEXTURE - Ceramic Static" }, // 346
    { "Atmospheres & Textures", "Texture; Sync",                         "TEXTURE - Tidal Machine" }, // 347
    { "Atmospheres & Textures", "Texture; Fold; Sync",                   "TEXTURE - Folding Mirrors" }, // 348
    { "Atmospheres & Textures", "Texture; Sync",                         "TEXTURE - Spectral Shards" }, // 349
    { "Bass / Reese",           "Reese; Sync; Unison",                   "UNISON - Twin Reese" }, // 350
    { "Bass / Reese",           "Reese; Sync; Unison",                   "UNISON - Seven Reese" }, // 351
    { "Bass / Reese",           "Reese; Sync; Unison",                   "UNISON - Slow Twin" }, // 352
    { "Bass / Reese",           "Reese; Sync; Unison",                   "UNISON - Heavy Seven" }, // 353
    { "Bass / Reese",           "Reese; Sync; Unison",                   "UNISON - Wide Twin" }, // 354
    { "Bass / Reese",           "Reese; Sync; Unison",                   "UNISON - Wide Seven" }, // 355
    { "Bass / Reese",           "Reese; Sync; Unison",                   "KEST - Tidal Reese" }, // 356
    { "Bass / Reese",           "Reese; Sync; Unison",                   "KEST - Crawling Twins" }, // 357
    { "Bass / Reese",           "Reese; Sync; Unison",                   "KEST - Seven Serpents" }, // 358
    { "Bass / Sub & 808",       "Sub; Sync",                             "KEST - Low Bearing" }, // 359
    { "Bass / Plucked",         "Plucked; Percussive; Sync",             "KEST - Rivet Press" }, // 360
    { "Bass / Heavy",           "Heavy; FM; Sync",                       "KEST - Rust Orbit" }, // 361
    { "Bass / Heavy",           "Heavy; FM; Sync",                       "KEST - Chrome Teeth" }, // 362
    { "Bass / Heavy",           "Heavy; FM; Sync",                       "KEST - Alien Foundry" }, // 363
    { "Bass / Motion",          "Motion; Morph; Sync",                   "KEST - Glass To Saw" }, // 364
    { "Keys",                   "Keys; Sync",                            "KEST - Glass Pendulum" }, // 365
    { "Pads",                   "Pad; Sync",                             "KEST - Open Circuit" }, // 366
    { "Atmospheres & Textures", "Texture; Sync",                         "KEST - Loose Gears" }, // 367
    { "Bass / Motion",          "Motion; Sync",                          "MOTION - Rubber Current" }, // 368
    { "Bass / Motion",          "Motion; Sync",                          "MOTION - Ratchet Floor" }, // 369
    { "Bass / Motion",          "Motion; Sync",                          "MOTION - Breathing Reed" }, // 370
    { "Bass / Motion",          "Motion; Sync",                          "MOTION - Staggered Teeth" }, // 371
    { "Bass / Motion",          "Motion; Sync",                          "MOTION - Glass Jaw" }, // 372
    { "Sequences",              "Sequence; Motion; Sync",                "MOTION - Understep" }, // 373
    { "Bass / Growl & Vowel",   "Growl; Motion; Sync",                   "MOTION - Talking Copper" }, // 374
    { "Bass / Motion",          "Motion; Sync",                          "MOTION - Cello Grip" }, // 375
    { "Leads",                  "Lead; Motion; Sync",                    "MOTION - Air Column" }, // 376
    { "Leads",                  "Lead; Motion; Sync",                    "MOTION - Switchback" }, // 377
    { "Leads",                  "Lead; Motion; Sync",                    "MOTION - Prism Wire" }, // 378
    { "Leads",                  "Lead; Motion; Sync",                    "MOTION - Arcade Breath" }, // 379
    { "Plucks",                 "Plucked; Motion; Sync",                 "MOTION - Porcelain Drop" }, // 380
    { "Plucks",                 "Plucked; Motion; Sync",                 "MOTION - Carbon Thumb" }, // 381
    { "Plucks",                 "Plucked; Motion; Sync",                 "MOTION - Tin Raindrops" }, // 382
    { "Keys",                   "Keys; Motion; Sync",                    "MOTION - Velvet Mallet" }, // 383
    { "Pads",                   "Pad; Motion; Sync",                     "MOTION - Tidal Glass" }, // 384
    { "Pads",                   "Pad; Motion; Sync",                     "MOTION - High Windows" }, // 385
    { "Pads",                   "Pad; Motion; Sync",                     "MOTION - Frozen Choir" }, // 386
    { "Pads",                   "Pad; Motion; Sync",                     "MOTION - Orbit Silk" }, // 387
    { "Sequences",              "Sequence; Motion; Sync",                "MOTION - Broken Escalator" }, // 388
    { "Sequences",              "Sequence; Motion; Sync",                "MOTION - Double Knock" }, // 389
    { "Sequences",              "Sequence; Motion; Sync",                "MOTION - Clockwork Bloom" }, // 390
    { "Sequences",              "Sequence; Motion; Sync",                "MOTION - Folding Steps" }, // 391
    { "Bass / Heavy",           "Heavy; Sync",                           "Load Bearing" }, // 392
    { "Bass / Heavy",           "Heavy; FM; Sync",                       "Arc Slab" }, // 393
    { "Bass / Heavy",           "Heavy; Sub; Sync",                      "Undertow" }, // 394
    { "Bass / Heavy",           "Heavy; Fold; FM; Sync",                 "Kiln" }, // 395
    { "Bass / Growl & Vowel",   "Growl; Vowel; Sync",                    "Gullet" }, // 396
    { "Bass / Growl & Vowel",   "Growl; Talking; Sync",                  "Airlock" }, // 397
    { "Bass / Growl & Vowel",   "Growl; Talking; Vowel; Sync",           "Low Speech" }, // 398
    { "Bass / Heavy",           "Heavy; Ring; Sync",                     "Lathe" }, // 399
    { "Bass / Motion",          "Motion; Ring; Sync",                    "Relay Chatter" }, // 400
    { "Bass / Heavy",           "Heavy; Noise; Sync",                    "Brake Dust" }, // 401
    { "Bass / Heavy",           "Heavy; Ring; Sync",                     "Stamping Ground" }, // 402
    { "Bass / Reese",           "Reese; Sync",                           "Split Rail" }, // 403
    { "Bass / Motion",          "Motion; Sync",                          "Sidewinder" }, // 404
    { "Bass / Reese",           "Reese; Sync; Unison",                   "Crossgrain" }, // 405
    { "Bass / Motion",          "Motion; Fold; Sync",                    "Swing Weight" }, // 406
    { "Bass / Motion",          "Motion; Odd Rhythm; Sync",              "Three Point" }, // 407
    { "Bass / Motion",          "Motion; Sequence; Sync",                "Off Grid" }, // 408
    { "Bass / Heavy",           "Heavy; Percussive; Sync",               "Pile Driver" }, // 409
    { "Bass / Plucked",         "Plucked; Percussive; Sync",             "Rivet" }, // 410
    { "Bass / Plucked",         "Plucked; Growl; Sync",                  "Jaw Set" }, // 411
    { "Bass / Sub & 808",       "Sub; Sync",                             "Ballast" }, // 412
    { "Bass / Sub & 808",       "Sub; FM; Sync",                         "Deep Circuit" }, // 413
    { "Bass / Sub & 808",       "Sub; Motion; Sync",                     "Shelf Break" }, // 414
    { "Bass / Heavy",           "Heavy; FM; Sync",                       "Double Bind" }, // 415
    { "Bass / Heavy",           "Heavy; Fold; Sync",                     "Stress Fracture" }, // 416
    { "Bass / Motion",          "Motion; Morph; Sync",                   "Slow Rupture" }, // 417
    { "Bass / Heavy",           "Heavy; Metallic; FM; Distorted",        "Pressure Vessel" }, // 418
    { "Bass / Heavy",           "Heavy; Delay; Sync",                    "Shunt" }, // 419
    { "Bass / Heavy",           "Heavy; Filtered; Distorted",            "Cutwater" }, // 420
    { "Bass / Heavy",           "Heavy; Mono; Distorted",                "Arc Fault" }, // 421
    { "Bass / Heavy",           "Heavy; Wide; Chorus",                   "Black Plate" }, // 422
    { "Bass / Heavy",           "Heavy; Fold; Distorted",                "Gravel Bed" }, // 423
    { "Bass / Reese",           "Reese; Phaser; Dark",                   "Slipstream" }, // 424
    { "Bass / Reese",           "Reese; Dark; Chorus",                   "Night Shift" }, // 425
    { "Bass / Growl & Vowel",   "Growl; Vowel; Filtered",                "Voice Box" }, // 426
    { "Bass / Growl & Vowel",   "Vowel; Growl; Motion; Distorted",       "Narrow Throat" }, // 427
    { "Bass / Motion",          "Motion; Rhythmic; Flanger",             "Ratchet Strap" }, // 428
    { "Bass / Motion",          "Motion; Phaser; Filtered",              "Idle Current" }, // 429
    { "Bass / Motion",          "Motion; Rhythmic; Distorted",           "Camshaft" }, // 430
    { "Bass / Plucked",         "Plucked; Delay; Distorted",             "Deadblow" }, // 431
    { "Leads",                  "Lead; Bright; Reverb; Sync",            "Pilot Light" }, // 432
    { "Leads",                  "Lead; Distorted; Flanger",              "Hot Wire" }, // 433
    { "Leads",                  "Lead; Bright; Delay",                   "Glass Cutter" }, // 434
    { "Plucks",                 "Plucked; Filtered; Reverb",             "Pin Drop" }, // 435
    { "Plucks",                 "Plucked; Distorted; Delay",             "Tension Wire" }, // 436
    { "Keys",                   "Keys; Chorus; Reverb",                  "Copper Felt" }, // 437
    { "Keys",                   "Keys; Phaser; Sync",                    "Reed Relay" }, // 438
    { "Pads",                   "Pad; Evolving; Reverb",                 "High Water" }, // 439
    { "Pads",                   "Pad; Wide; Phaser",                     "Linen Field" }, // 440
    { "Pads",                   "Pad; Evolving; Reverb",                 "Halo Drift" }, // 441
    { "Pads",                   "Pad; Dark; Filtered",                   "Cold Front" }, // 442
    { "Sequences",              "Sequence; Rhythmic; Filtered",          "Switch Matrix" }, // 443
    { "Sequences",              "Sequence; Rhythmic; Delay",             "Skipping Stone" }, // 444
    { "Sequences",              "Sequence; Rhythmic; Flanger",           "Clock Divider" }, // 445
    { "Atmospheres & Textures", "Atmospheric; Evolving; Phaser; Reverb", "Empty Platform" }, // 446
    { "FX",                     "Percussive; Noise; Filtered; Reverb",   "Pressure Vent" }, // 447
} };
