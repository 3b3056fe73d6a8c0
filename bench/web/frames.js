// Put into a measured page before its own scripts: it notes the time of every animation frame
// the page's loop asks for, and of every frame the page draws into its WebGL canvas (a drawn
// frame clears the canvas, whole or area by area, within one task of the page), how many quads
// the last whole frame drew, and the areas the last frame drew (the scissor boxes, from the top
// left; none for a whole frame). The page itself is not changed.
(() => {
  const times = [], drawnTimes = [];
  let quads = 0, wholeQuads = 0, areas = [], lastAreas = [], inFrame = false, scissor = null;
  const keep = (list) => {
    if (list.length > 20000) list.splice(0, 10000);
  };
  window.twinpathFrames = {
    times,
    drawnTimes,
    drawn: () => drawnTimes.length,
    quadsPerFrame: () => wholeQuads,
    lastAreas: () => lastAreas,
  };
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((t) => {
    times.push(performance.now());
    keep(times);
    callback(t);
  });
  const gl = WebGL2RenderingContext.prototype;
  const clear = gl.clear, drawElements = gl.drawElements, setScissor = gl.scissor;
  const enable = gl.enable, disable = gl.disable;
  gl.enable = function(cap) {
    if (cap === this.SCISSOR_TEST) scissor = scissor || [0, 0, 0, 0];
    return enable.call(this, cap);
  };
  gl.disable = function(cap) {
    if (cap === this.SCISSOR_TEST) scissor = null;
    return disable.call(this, cap);
  };
  let box = [0, 0, 0, 0];
  gl.scissor = function(x, y, w, h) {
    box = [x, this.drawingBufferHeight - y - h, w, h];
    return setScissor.call(this, x, y, w, h);
  };
  gl.clear = function(mask) {
    if (mask & this.COLOR_BUFFER_BIT) {
      if (!inFrame) {
        // The first clear of a task begins a drawn frame; the task's others are its areas.
        inFrame = true;
        drawnTimes.push(performance.now());
        keep(drawnTimes);
        quads = 0;
        areas = [];
        queueMicrotask(() => {
          inFrame = false;
          lastAreas = areas;
          if (areas.length === 0) wholeQuads = quads;
        });
      }
      if (scissor) areas.push(box);
    }
    return clear.call(this, mask);
  };
  gl.drawElements = function(mode, count, type, offset) {
    quads += Math.floor(count / 6);
    return drawElements.call(this, mode, count, type, offset);
  };
})();
