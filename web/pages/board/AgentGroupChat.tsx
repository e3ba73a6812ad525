import { memo } from 'react';
import type { BoardMessage } from '../../api/board';
import { FIGURE_UNAVAILABLE, LoadFailedLine } from '../../kit/LoadFailedLine';
import { Icons } from '../../kit/Icons';

import { uniqueKeys } from '../../lib/rowKeys';
import { formatEventTime } from './activityCards';
import { parseMentions } from './mentions';
import { paragraphText } from './shortTexts';
import { useEndMarker } from './useEndMarker';
import { nameText } from '../../lib/cutText';

interface AgentGroupChatProps {
  messages: readonly BoardMessage[];
  collapsed: boolean;
  onToggle: () => void;
  /** The messages' loads fail: their number is unknown while none is shown. */
  failed?: boolean;
}

// A message that stays in the chat keeps its record: only the new bubbles are drawn.
const MessageBubble = memo(function MessageBubble({ message }: { message: BoardMessage }) {
  const names = parseMentions(message.mentions_json);
  const sender = nameText(message.sender_name || '未知 Agent');
  return (
    <div className="bd-chat-msg">
      <div className="bd-chat-meta">
        <b className="cut" title={sender}>
          {sender}
        </b>
        {message.role && <span> · {nameText(message.role)}</span>}
        <span> · {formatEventTime(message.created_at)}</span>
      </div>
      <div className="wrap-any">
        {paragraphText(message.content)}
        {names.length > 0 && nameText(` @${names.join(' @')}`)}
      </div>
    </div>
  );
});

/** A message's key: who said what when; the same words at the same moment are told apart in order. */
const messageKey = (message: BoardMessage) =>
  `${message.created_at ?? ''}|${message.sender_name}|${message.content.slice(0, 80)}`;

/** The agents' group chat, floating at the bottom right. */
export function AgentGroupChat({ messages, collapsed, onToggle, failed = false }: AgentGroupChatProps) {
  const end = useEndMarker(messages.length, !collapsed);
  const keys = uniqueKeys(messages.map(messageKey));
  return (
    <div className={collapsed ? 'bd-chat collapsed' : 'bd-chat'} data-open={collapsed ? '0' : '1'}>
      <button type="button" className="bd-chat-head" aria-label="展开或收起 Agent 群聊" onClick={onToggle}>
        <Icons.Chat size={16} />
        Agent 群聊
        <span className="dim">{failed && messages.length === 0 ? FIGURE_UNAVAILABLE : messages.length}</span>
        {collapsed ? <Icons.ChevronDown size={16} /> : <Icons.X size={16} />}
      </button>
      {!collapsed && (
        <div className="bd-chat-list">
          <LoadFailedLine failed={failed} />
          {messages.length === 0 && <div className="bd-empty">等待 Agent 真实发言（不生成虚构对话）</div>}
          {messages.map((message, i) => (
            <MessageBubble key={keys[i]} message={message} />
          ))}
          <div ref={end} />
        </div>
      )}
    </div>
  );
}
