import { Icons } from '../../kit/Icons';
import { textOf } from '../../lib/readers';
import { formatEventTime } from './activityCards';
import type { BoardMessage } from './boardClient';
import { parseMentions } from './mentions';
import { useEndMarker } from './useEndMarker';

interface AgentGroupChatProps {
  messages: readonly BoardMessage[];
  collapsed: boolean;
  onToggle: () => void;
}

function MessageBubble({ message }: { message: BoardMessage }) {
  const names = parseMentions(message.mentions_json);
  return (
    <div className="bd-chat-msg">
      <div className="bd-chat-meta">
        <b>{textOf(message.sender_name, '未知 Agent')}</b>
        {textOf(message.role) && <span> · {textOf(message.role)}</span>}
        <span> · {formatEventTime(message.created_at)}</span>
      </div>
      <div>
        {textOf(message.content)}
        {names.length > 0 && ` @${names.join(' @')}`}
      </div>
    </div>
  );
}

/** The agents' group chat, floating at the bottom right. */
export function AgentGroupChat({ messages, collapsed, onToggle }: AgentGroupChatProps) {
  const end = useEndMarker(messages.length, !collapsed);
  return (
    <div className={collapsed ? 'bd-chat collapsed' : 'bd-chat'} data-open={collapsed ? '0' : '1'}>
      <button type="button" className="bd-chat-head" aria-label="展开或收起 Agent 群聊" onClick={onToggle}>
        <Icons.Chat size={16} />
        Agent 群聊
        <span className="dim">{messages.length}</span>
        {collapsed ? <Icons.ChevronDown size={16} /> : <Icons.X size={16} />}
      </button>
      {!collapsed && (
        <div className="bd-chat-list">
          {messages.length === 0 && <div className="bd-empty">等待 Agent 真实发言（不生成虚构对话）</div>}
          {messages.map((message, i) => (
            <MessageBubble key={i} message={message} />
          ))}
          <div ref={end} />
        </div>
      )}
    </div>
  );
}
