import type { Demand } from '../../api/demandRecords';
import { DemandClarifyChat } from './DemandClarifyChat';
import { DemandPanel } from './DemandPanel';
import { MessageLine } from '../../kit/MessageLine';
import type { useClarifyStart } from './useClarifyStart';

interface ClarifyPanelProps {
  demand: Demand | null;
  canEdit: boolean;
  clarify: ReturnType<typeof useClarifyStart>;
}

const HINT_WITH_SESSION = '在本页继续把要做什么聊清楚；再次打开能看到历史消息并接着对话。';
const HINT_TO_START = '从这条需求发起访谈，聊清楚要做什么；会话会自动关联到本需求并在本页展开对话。';

/** The demand's clarification: its chat once a session is linked, else the start of one. */
export function ClarifyPanel({ demand, canEdit, clarify }: ClarifyPanelProps) {
  const sessionId = demand?.session_id ?? '';
  return (
    <DemandPanel
      testId="demand-clarify"
      icon="Chat"
      heading="需求澄清"
      hint={sessionId ? HINT_WITH_SESSION : canEdit ? HINT_TO_START : undefined}
    >
      {sessionId ? (
        <>
          <DemandClarifyChat sessionId={sessionId} canSend={canEdit} />
          <button type="button" className="btn btn-sm" onClick={clarify.continueInWorkbench}>
            去澄清阶段（旧流程）
          </button>
        </>
      ) : canEdit ? (
        <button
          type="button"
          className="btn btn-primary btn-sm"
          disabled={clarify.clarifyBusy}
          onClick={clarify.startClarify}
        >
          {clarify.clarifyBusy ? '正在发起访谈…' : '创建 / 恢复澄清会话'}
        </button>
      ) : (
        <p className="muted">只有负责人或可编辑成员可以从本需求发起访谈澄清。</p>
      )}
      <MessageLine text={clarify.clarifyMsg} failureWord="访谈失败" />
    </DemandPanel>
  );
}
