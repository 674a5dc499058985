// SPDX-License-Identifier: MIT
// A WebSocket client, as small as the page's tests need: one connection to a browser on
// this machine, text messages each way (RFC 6455), with nothing but node.
import { createHash, randomBytes } from 'node:crypto';
import { connect } from 'node:net';

export function open_web_socket(address) {
  const { hostname, port, pathname } = new URL(address);
  return new Promise((opened, failed) => {
    const socket = connect({ host: hostname, port: Number(port) });
    const key = randomBytes(16).toString('base64');
    const accept = createHash('sha1').update(key + '258EAFA5-E914-47DA-95CA-C5AB0DC85B11').digest('base64');
    const connection = { on_message: () => {}, on_close: () => {}, send, close: () => socket.end() };
    let pending = Buffer.alloc(0);
    let handshaken = false;
    let message = [];  // the frames of a message sent in several

    function send(text) {
      const payload = Buffer.from(text, 'utf8');
      const mask = randomBytes(4);
      const length = payload.length;
      const head = length < 126 ? Buffer.from([0x81, 0x80 | length])
                 : length < 65536 ? Buffer.from([0x81, 0x80 | 126, length >> 8, length & 255])
                 : Buffer.concat([Buffer.from([0x81, 0x80 | 127]), (() => { const b = Buffer.alloc(8); b.writeBigUInt64BE(BigInt(length)); return b; })()]);
      for (let k = 0; k < length; ++k)
        payload[k] ^= mask[k & 3];
      socket.write(Buffer.concat([head, mask, payload]));
    }

    // Every whole frame in what has come: its payload to the message it belongs to.
    function frames() {
      for (;;) {
        if (pending.length < 2)
          return;
        const opcode = pending[0] & 0x0f, final = (pending[0] & 0x80) !== 0;
        let length = pending[1] & 0x7f, at = 2;
        if (length === 126) {
          if (pending.length < 4)
            return;
          length = pending.readUInt16BE(2);
          at = 4;
        } else if (length === 127) {
          if (pending.length < 10)
            return;
          length = Number(pending.readBigUInt64BE(2));
          at = 10;
        }
        if (pending.length < at + length)
          return;
        const payload = pending.subarray(at, at + length);
        pending = pending.subarray(at + length);
        if (opcode === 0x8) {
          socket.end();
          return;
        }
        if (opcode === 0x9) {  // a ping: the pong carries its payload back, masked
          const mask = randomBytes(4);
          const masked = Buffer.from(payload).map((b, k) => b ^ mask[k & 3]);
          socket.write(Buffer.concat([Buffer.from([0x8a, 0x80 | payload.length]), mask, masked]));
          continue;
        }
        if (opcode === 0x1 || opcode === 0x0) {
          message.push(Buffer.from(payload));
          if (final) {
            const text = Buffer.concat(message).toString('utf8');
            message = [];
            connection.on_message(text);
          }
        }
      }
    }

    socket.on('connect', () => {
      socket.write(`GET ${pathname} HTTP/1.1\r\nHost: ${hostname}:${port}\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n` +
                   `Sec-WebSocket-Key: ${key}\r\nSec-WebSocket-Version: 13\r\n\r\n`);
    });
    socket.on('data', (chunk) => {
      pending = Buffer.concat([pending, chunk]);
      if (!handshaken) {
        const end = pending.indexOf('\r\n\r\n');
        if (end < 0)
          return;
        const head = pending.subarray(0, end).toString('latin1');
        pending = pending.subarray(end + 4);
        if (!/^HTTP\/1\.1 101/.test(head) || !head.includes(accept)) {
          failed(new Error(`no WebSocket at ${address}: ${head.split("\r\n")[0]}`));
          socket.destroy();
          return;
        }
        handshaken = true;
        opened(connection);
      }
      frames();
    });
    socket.on('error', (error) => handshaken ? connection.on_close(error) : failed(error));
    socket.on('close', () => connection.on_close());
  });
}
