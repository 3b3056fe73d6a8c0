// Put into a measured page before its own scripts: it notes the time of every animation frame
// the page's loop runs, and of the frames the page draws into its WebGL canvas (a drawn frame
// begins with a clear) how many quads the last one drew. The page itself is not changed.
(() => {
  const times = [];
  let drawn = 0, quads = 0, lastQuads = 0;
  window.twinpathFrames = {
    times,
    drawn: () => drawn,
    quadsPerFrame: () => lastQuads,
  };
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((t) => {
    times.push(performance.now());
    if (times.length > 20000) times.splice(0, 10000);
    callback(t);
  });
  const gl = WebGL2RenderingContext.prototype;
  const clear = gl.clear, drawElements = gl.drawElements;
  gl.clear = function(mask) {
    if (mask & this.COLOR_BUFFER_BIT) {
      ++drawn;
      lastQuads = quads;
      quads = 0;
    }
    return clear.call(this, mask);
  };
  gl.drawElements = function(mode, count, type, offset) {
    quads += Math.floor(count / 6);
    return drawElements.call(this, mode, count, type, offset);
  };
})();
