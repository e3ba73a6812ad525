// The interview chat column: head with the consultant and the recall badge, the lines, the input.
import { useEffect, useMemo, useRef, type KeyboardEvent } from 'react';
import { Avatar } from '../../frame/Avatar';
import { Icons } from '../../frame/Icons';
import { VoiceInput } from '../../frame/VoiceInput';
import { textOf } from '../../lib/readers';
import { uniqueKeys } from '../../lib/rowKeys';
import type { ChatMessage } from '../../state/types';
import { ChatBubble, TypingBubble } from './ChatBubble';
import { appendTranscript } from './chatInput';

interface WorkbenchChatProps {
  chat: ChatMessage[];
  cycle: number;
  busy: boolean;
  recalled: number;
  input: string;
  setInput: (update: (input: string) => string) => void;
  onSend: () => void;
}

export function WorkbenchChat({ chat, cycle, busy, recalled, input, setInput, onSend }: WorkbenchChatProps) {
  const end = useRef<HTMLDivElement>(null);
  const keys = useMemo(() => uniqueKeys(chat.map((message) => textOf(message.id))), [chat]);

  useEffect(() => {
    end.current?.scrollIntoView?.({ behavior: 'smooth' });
  }, [chat.length, busy]);

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== 'Enter' || event.shiftKey || event.nativeEvent.isComposing) return;
    event.preventDefault();
    onSend();
  };

  return (
    <section className="wb-chat glass" data-testid="wb-chat">
      <div className="wb-chat-head">
        <Avatar mood={busy ? 'thinking' : 'idle'} size={44} label="" />
        <div>
          <span className="wb-chat-title">需求访谈</span>
          <span className="dim"> · 小澄（AI 数字人）与你对话收集需求（第 {cycle} 轮）</span>
        </div>
        {recalled > 0 && (
          <span className="badge badge-success wb-mem-badge" title="本次对话已召回并参考的企业经验条数">
            <Icons.Spark size={12} /> 参考 {recalled} 条企业经验
          </span>
        )}
      </div>
      <div className="wb-chat-list">
        {chat.map((message, index) => (
          <ChatBubble key={keys[index]} message={message} />
        ))}
        {busy && <TypingBubble />}
        <div ref={end} />
      </div>
      <div className="wb-input-row">
        <textarea
          className="input"
          rows={2}
          aria-label="访谈输入"
          placeholder="描述您的需求（可点「语音」说话），或根据审核意见补充修改…（Enter 发送）"
          value={input}
          onChange={(event) => setInput(() => event.target.value)}
          onKeyDown={onKeyDown}
        />
        <div className="wb-input-actions">
          <button type="button" className="btn btn-primary" disabled={!input.trim() || busy} onClick={onSend}>
            <Icons.Send size={16} /> 发送
          </button>
          <VoiceInput
            disabled={busy}
            onTranscribed={(text) => setInput((current) => appendTranscript(current, text))}
          />
        </div>
      </div>
    </section>
  );
}
