// What the test page offers browser tests: the screen as the game sees it, in page CSS pixels.
// Module.twinpathTiles()   -> [{name, face, x, y, pickable}]  tiles on screen
// Module.twinpathButtons() -> [{path, operation, argument, x, y, w, h}]
// Module.twinpathLabels()  -> {path: text}                    every text label shown
// Module.twinpathLayout()  -> {safe, banner, texts, images}  the interface's texts and pictures
//                             with their sizes (see TestQuery.h)
// Module.twinpathState()   -> {scene, frame, time}
// Module.twinpathBoard()   -> {tiles, margin, area, pictures, safe}  the board in play and the
//                             decorations (see BoardQuery.h)
// Module.twinpathPlayGames(mode, frames, seconds) -> {games, scene, heap, memory}  runs that
//                             many frames at once, playing games of the mode back to back
//                             (see PageQueries.cpp)
// This script is minified with the program: what the tests call is named in quotes.
(function () {
  function canvasCorner() {
    var r = document.getElementById('canvas').getBoundingClientRect();
    return [r.left, r.top];
  }
  function ask(fn, args) {
    return JSON.parse(UTF8ToString(fn.apply(null, args || [])));
  }
  Module['twinpathTiles'] = function () { return ask(_tp_query_tiles, canvasCorner()); };
  Module['twinpathButtons'] = function () { return ask(_tp_query_buttons, canvasCorner()); };
  Module['twinpathLabels'] = function () { return ask(_tp_query_labels); };
  Module['twinpathLayout'] = function () { return ask(_tp_query_layout, canvasCorner()); };
  Module['twinpathState'] = function () { return ask(_tp_query_state); };
  Module['twinpathBoard'] = function () { return ask(_tp_query_board, canvasCorner()); };
  Module['twinpathPlayGames'] = function (mode, frames, seconds) {
    return ask(_tp_play_games, [mode, frames, seconds]);
  };
})();
