// A cast receiver built on the castv2 package, an implementation of the protocol independent of
// ours, for the sender's interoperability test. Usage: node receiver.js CERT.pem KEY.pem APPID
// Prints "PORT <n>" once listening on loopback; exits when its sender disconnects.
'use strict';
const fs = require('fs');
const { Server } = require('castv2');

const [certPath, keyPath, appId] = process.argv.slice(2);
const server = new Server({ cert: fs.readFileSync(certPath), key: fs.readFileSync(keyPath) });
const receiverNs = 'urn:x-cast:com.google.cast.receiver';
const heartbeatNs = 'urn:x-cast:com.google.cast.tp.heartbeat';
const customNs = 'urn:x-cast:nqvqx';
let running = false;

function status(requestId) {
  const applications = running
    ? [{ appId, displayName: 'interop', sessionId: 'interop-session', transportId: 'interop-1',
         namespaces: [{ name: customNs }] }]
    : [];
  return { type: 'RECEIVER_STATUS', requestId, status: { applications, volume: { level: 0.25, muted: false } } };
}

server.on('message', (clientId, sourceId, destinationId, namespace, data) => {
  const reply = (ns, payload) => server.send(clientId, destinationId, sourceId, ns, JSON.stringify(payload));
  if (namespace === customNs) {
    const request = JSON.parse(data);
    // The exact text the sender put on the wire goes back for the test to compare.
    reply(customNs, { type: request.type, requestID: request.requestID, playerState: 'APPLICATION_WAITING',
                      featureTkey: '', received: data });
    return;
  }
  let message;
  try { message = JSON.parse(data); } catch (e) { return; }
  if (namespace === heartbeatNs && message.type === 'PING') reply(heartbeatNs, { type: 'PONG' });
  if (namespace !== receiverNs) return;
  if (message.type === 'GET_STATUS') reply(receiverNs, status(message.requestId));
  if (message.type === 'LAUNCH') {
    if (message.appId !== appId) {
      reply(receiverNs, { type: 'LAUNCH_ERROR', requestId: message.requestId, reason: 'NOT_FOUND' });
      return;
    }
    running = true;
    reply(receiverNs, status(message.requestId));
  }
});

server.server.on('secureConnection', (socket) => socket.once('close', () => process.exit(0)));
server.listen(0, '127.0.0.1', () => {
  process.stdout.write('PORT ' + server.server.address().port + '\n');
});
setTimeout(() => process.exit(1), 60000).unref();
